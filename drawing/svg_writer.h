// The drawing sheet as an SVG document (true size in mm), written without
// any library: the page makes its printable drawing with it.
#pragma once

#include <string>

#include "drawing/sheet.h"

namespace wv {

// One <line> element per line of the sheet, texts as <text> in a Japanese
// font of the system, title: the model name.
std::string sheet_svg(const Sheet& sheet, const std::string& title);

}  // namespace wv
