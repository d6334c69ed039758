// The drawing editor's key legend (left block from column 1, right block
// from column 69) and its message for an arc that lies in no plane.
#include "texts/texts.h"

namespace wv {
namespace {

// clang-format off
constexpr TextEntry TABLE[] = {
    // Left block, rows 17..24, 18 cells.
    {TextId::LEGEND_X_PLUS,  "(Ｘ軸＋) X        ", "(X axis+) X       "},
    {TextId::LEGEND_X_MINUS, "(Ｘ軸－) SHIFT+ X ", "(X axis-) SHIFT+ X"},
    {TextId::LEGEND_Y_PLUS,  "(Ｙ軸＋) Y        ", "(Y axis+) Y       "},
    {TextId::LEGEND_Y_MINUS, "(Ｙ軸－) SHIFT+ Y ", "(Y axis-) SHIFT+ Y"},
    {TextId::LEGEND_Z_PLUS,  "(Ｚ軸＋) Z        ", "(Z axis+) Z       "},
    {TextId::LEGEND_Z_MINUS, "(Ｚ軸－) SHIFT+ Z ", "(Z axis-) SHIFT+ Z"},
    {TextId::LEGEND_ORIGIN,  "( 原点 ) O        ", "(Origin) O        "},
    {TextId::LEGEND_ARC,     "( 円弧 ) R        ", "( Arc  ) R        "},
    // Right block, rows 18..23, 12 cells (9 for the arc row).
    {TextId::LEGEND_CUT_LAST,    "(ＢＳ)ｶｯﾄﾗｽﾄ", "(BS)Cut last"},
    {TextId::LEGEND_RETURN,      " (リターン) ", "  (RETURN)  "},
    {TextId::LEGEND_START_POINT, " 始点を指定 ", " Start point"},
    {TextId::LEGEND_END_POINT,   " 終点を指定 ", " End point  "},
    {TextId::LEGEND_SHIFT_ERASE, "+SHIFTで消去", "+SHIFT erase"},
    {TextId::LEGEND_ARC_MODE,    "円を 描く",    "Draw arc "},
    // Row 2, column 2.
    {TextId::ARC_NOT_IN_A_PLANE, "どの平面でもない。", "Not on any plane. "},
};
// clang-format on

}  // namespace

std::span<const TextEntry> legend_texts() { return TABLE; }

}  // namespace wv
