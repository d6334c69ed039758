// The texts printed on the drawing sheet, in one place (an English sheet
// only needs another set of these).
#pragma once

namespace wv::sheet_text {

inline constexpr const char* FRONT_VIEW = "正面図";
inline constexpr const char* PLAN_VIEW = "平面図";
inline constexpr const char* RIGHT_VIEW = "右側面図";
inline constexpr const char* ISO_VIEW = "等角図";

inline constexpr const char* TITLE_LABEL = "図名";
inline constexpr const char* SCALE_LABEL = "尺度";
inline constexpr const char* PROJECTION_LABEL = "投影法";
inline constexpr const char* THIRD_ANGLE = "第三角法";
inline constexpr const char* FIRST_ANGLE = "第一角法";
inline constexpr const char* NAME_LABEL = "氏名";
inline constexpr const char* CLASS_LABEL = "組";
inline constexpr const char* DATE_LABEL = "日付";
inline constexpr const char* PROGRAM = "wireview";
inline constexpr const char* UNTITLED = "(無題)";

}  // namespace wv::sheet_text
