// The texts printed on the drawing sheet (PDF, SVG, PNG of the printable
// drawing): view names under the views and the title block's labels. Not
// on the text plane, so the lengths of a pair are free. The program's name
// and the dates are the same in both languages.
#include "texts/texts.h"

namespace wv {
namespace {

// clang-format off
constexpr TextEntry TABLE[] = {
    {TextId::DRAWING_FRONT_VIEW,       "正面図",   "FRONT"},
    {TextId::DRAWING_PLAN_VIEW,        "平面図",   "PLAN"},
    {TextId::DRAWING_RIGHT_VIEW,       "右側面図", "RIGHT SIDE"},
    {TextId::DRAWING_ISO_VIEW,         "等角図",   "ISOMETRIC"},
    {TextId::DRAWING_TITLE_LABEL,      "図名",     "Title"},
    {TextId::DRAWING_SCALE_LABEL,      "尺度",     "Scale"},
    {TextId::DRAWING_PROJECTION_LABEL, "投影法",   "Projection"},
    {TextId::DRAWING_THIRD_ANGLE,      "第三角法", "third angle"},
    {TextId::DRAWING_FIRST_ANGLE,      "第一角法", "first angle"},
    {TextId::DRAWING_NAME_LABEL,       "氏名",     "Name"},
    {TextId::DRAWING_CLASS_LABEL,      "組",       "Class"},
    {TextId::DRAWING_DATE_LABEL,       "日付",     "Date"},
    {TextId::DRAWING_UNTITLED,         "(無題)",   "(untitled)"},
};
// clang-format on

}  // namespace

std::span<const TextEntry> drawing_texts() { return TABLE; }

}  // namespace wv
