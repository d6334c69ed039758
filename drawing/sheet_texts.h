// The Japanese texts printed on the drawing sheet, by name; both languages
// are in the table texts/drawing_texts.cpp, which the sheet reads in the
// language of its options.
#pragma once

#include "texts/texts.h"

namespace wv::sheet_text {

inline const char* const FRONT_VIEW =
    text_for(TextId::DRAWING_FRONT_VIEW, Lang::JA);
inline const char* const PLAN_VIEW =
    text_for(TextId::DRAWING_PLAN_VIEW, Lang::JA);
inline const char* const RIGHT_VIEW =
    text_for(TextId::DRAWING_RIGHT_VIEW, Lang::JA);
inline const char* const ISO_VIEW =
    text_for(TextId::DRAWING_ISO_VIEW, Lang::JA);
inline const char* const TITLE_LABEL =
    text_for(TextId::DRAWING_TITLE_LABEL, Lang::JA);
inline const char* const SCALE_LABEL =
    text_for(TextId::DRAWING_SCALE_LABEL, Lang::JA);
inline const char* const PROJECTION_LABEL =
    text_for(TextId::DRAWING_PROJECTION_LABEL, Lang::JA);
inline const char* const THIRD_ANGLE =
    text_for(TextId::DRAWING_THIRD_ANGLE, Lang::JA);
inline const char* const FIRST_ANGLE =
    text_for(TextId::DRAWING_FIRST_ANGLE, Lang::JA);
inline const char* const NAME_LABEL =
    text_for(TextId::DRAWING_NAME_LABEL, Lang::JA);
inline const char* const CLASS_LABEL =
    text_for(TextId::DRAWING_CLASS_LABEL, Lang::JA);
inline const char* const DATE_LABEL =
    text_for(TextId::DRAWING_DATE_LABEL, Lang::JA);
inline const char* const UNTITLED =
    text_for(TextId::DRAWING_UNTITLED, Lang::JA);
inline constexpr const char* PROGRAM = "wireview";

}  // namespace wv::sheet_text
