// The label place under the picture (row 23, column 59, eight cells): the
// names of the standard views, what a running turn or zoom shows, the
// third-angle drawing's name and the spin arrows.
#include "texts/texts.h"

namespace wv {
namespace {

// clang-format off
constexpr TextEntry TABLE[] = {
    {TextId::LABEL_ISO,         " 等角図 ", "  Iso   "},
    {TextId::LABEL_FRONT,       " 正面図 ", " Front  "},
    {TextId::LABEL_PLAN,        " 平面図 ", "  Plan  "},
    {TextId::LABEL_RIGHT,       "右側面図", " Right  "},
    {TextId::LABEL_TURNING,     " 回転中 ", "Turning "},
    {TextId::LABEL_ZOOMING_IN,  " 拡大中 ", "Zoom in "},
    {TextId::LABEL_ZOOMING_OUT, " 縮小中 ", "Zoom out"},
    {TextId::LABEL_THIRD_ANGLE, "第三角法", "3rdAngle"},
    // The spin arrows, the same in both languages.
    {TextId::ARROW_RIGHT,       "   →   ", "   →   "},
    {TextId::ARROW_LEFT,        "   ←   ", "   ←   "},
    {TextId::ARROW_UP,          "   ↑   ", "   ↑   "},
    {TextId::ARROW_DOWN,        "   ↓   ", "   ↓   "},
};
// clang-format on

}  // namespace

std::span<const TextEntry> view_texts() { return TABLE; }

}  // namespace wv
