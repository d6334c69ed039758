// Every text of exercise mode on the screen, in one place.
#pragma once

namespace wv {

// The header shows this and the task's name in place of the model name.
inline constexpr const char* TASK_HEADER_PREFIX = "課題 ";
// The menu label of the check key K (ﾉ), ten cells like the function keys'.
inline constexpr const char* CHECK_KEY_LABEL = " K  採点  ";
// The counts of a check on the bottom row: "一致 12  不足 3  余分 1".
inline constexpr const char* CHECK_MATCHED_TEXT = "一致 ";
inline constexpr const char* CHECK_MISSING_TEXT = "  不足 ";
inline constexpr const char* CHECK_EXTRA_TEXT = "  余分 ";
// Everything matches: in the view label place (eight cells), with a tune.
inline constexpr const char* CHECK_SUCCESS_TEXT = "正解です";
inline constexpr const char* CHECK_SUCCESS_TUNE = "T150 o4 mb C8E8G8 o5 C4";

}  // namespace wv
