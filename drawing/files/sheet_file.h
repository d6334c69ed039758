// The files of the drawing sheet: which writer a file's extension asks for,
// and the bytes of the whole file. A new format is one row of the table in
// sheet_file.cpp and its writer.
#pragma once

#include <string>

#include "drawing/sheet.h"

namespace wv {

enum class SheetFormat { pdf, png, svg, dxf };

// The format named by a file's extension (.pdf, .png, .svg, .dxf in any
// case); false for any other name.
bool sheet_format_of(const std::string& file, SheetFormat& format);
// The extensions of the formats as the messages and --help list them
// (".pdf, .svg, .png or .dxf").
std::string sheet_extensions_text();
// Whether this build writes PDF and PNG (the desktop does, the page not).
bool sheet_pdf_available();
// The whole file of the sheet in the format; title names the document (the
// SVG's and the PDF's title). False with a one-line reason (no font, a
// format this build cannot write).
bool sheet_bytes(const Sheet& sheet, SheetFormat format,
                 const std::string& title, std::string& bytes,
                 std::string& error);
// PDF and PNG: through cairo where the build has it (render_*.cpp).
bool render_sheet_file(const Sheet& sheet, SheetFormat format,
                       const std::string& title, std::string& bytes,
                       std::string& error);

}  // namespace wv
