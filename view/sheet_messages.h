// The on-screen texts of the printable drawing on the third-angle display
// (f･7), in one place so that another language needs only this file.
#pragma once

namespace wv::sheet_message {

// In the white bottom bar, in its own colour, beside " ESC ".
inline constexpr const char* KEY_HINT = "P:図面PDF  SHIFT+P:第一角法/第三角法";
inline constexpr const char* FIRST_ANGLE_LABEL = "第一角法";
// The file written: the name goes between the two parts.
inline constexpr const char* WRITTEN_BEFORE = " 図面を ";
inline constexpr const char* WRITTEN_AFTER = " に書きました。";
inline constexpr const char* DISK_FULL =
    " ディスクがいっぱいで図面を書けません。";
inline constexpr const char* WRITE_PROTECTED =
    " ディスクが書き込み禁止で図面を書けません。";
inline constexpr const char* NO_DISK =
    " ディスクが入っていないので図面を書けません。";
inline constexpr const char* NOT_WRITTEN = " 図面を書けませんでした。";
inline constexpr const char* NOT_MADE = " 図面を作れませんでした。";
inline constexpr const char* PAGE_USES_BUTTON =
    " 図面は「印刷用の図面」ボタンで作ります。";
// When the model has no name (the built-in solid): NAME.pdf.
inline constexpr const char* UNNAMED_FILE = "wireview";

}  // namespace wv::sheet_message
