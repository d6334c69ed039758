// Exercise mode (/Q): the header's task prefix, the check key's menu label
// (row 15, column 71, ten cells like the function keys'), the counts of a
// check on the bottom row (from column 30; the numbers go behind each
// part), the views that differ (/K 2) and the success label at the label
// place.
#include "texts/texts.h"

namespace wv {
namespace {

// clang-format off
constexpr TextEntry TABLE[] = {
    {TextId::TASK_HEADER_PREFIX,  "課題 ",       "Task "},
    {TextId::CHECK_KEY_LABEL,     " K  採点  ",  " K  Check "},
    {TextId::CHECK_MATCHED_TEXT,  "一致 ",       "Hit  "},
    {TextId::CHECK_MISSING_TEXT,  "  不足 ",     "  Miss "},
    {TextId::CHECK_EXTRA_TEXT,    "  余分 ",     "  Over "},
    {TextId::CHECK_SUCCESS_TEXT,  "正解です",    "Correct!"},
    // /K 2: the views that differ, on the bottom row from column 2.
    {TextId::CHECK_VIEWS_DIFFER,  "違う図 ",     "Differ "},
    {TextId::CHECK_VIEW_FRONT,    "正面図 ",     "Front  "},
    {TextId::CHECK_VIEW_PLAN,     "平面図 ",     "Plan   "},
    {TextId::CHECK_VIEW_RIGHT,    "右側面図",    "Right   "},
};
// clang-format on

}  // namespace

std::span<const TextEntry> exercise_texts() { return TABLE; }

}  // namespace wv
