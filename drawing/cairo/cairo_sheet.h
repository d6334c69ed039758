// The drawing sheet through cairo: a vector PDF (lines 0.5 mm for the
// views, 0.25 mm thin, text as text in an embedded Japanese font found
// through fontconfig) or a PNG picture. The only place that includes cairo.
#pragma once

#include <string>

#include "drawing/sheet.h"

namespace wv {

enum class RenderFormat { pdf, png };

// The resolution of the PNG export.
constexpr double PNG_DOTS_PER_INCH = 150;

// Render the sheet into bytes (the whole file). title names the document
// (the PDF's title). False with a one-line reason.
bool render_sheet(const Sheet& sheet, RenderFormat format,
                  const std::string& title, std::string& bytes,
                  std::string& error);

}  // namespace wv
