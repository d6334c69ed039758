// The printable drawing of the model in memory: the sheet laid out from
// the state and the host's sheet choice, and the bytes of its file in one
// of the export formats.
#pragma once

#include <string>

#include "core/state.h"

namespace wv {

enum class SheetFormat { pdf, png, svg, dxf };

// The format named by a file's extension (.pdf, .png, .svg, .dxf in any
// case); false for any other name.
bool sheet_format_of(const std::string& file, SheetFormat& format);
// Today's date as the title block shows it (YYYY-MM-DD, local time).
std::string today_text();
// The sheet options for the model in memory: the host's choice, the
// projection of first_angle, the cursor step as the grid, the model's name.
SheetOptions sheet_options_of(const App& app);
// The file of the sheet. False with a one-line reason (the views do not
// fit at a chosen scale, no font, a format this build cannot write).
bool sheet_file_bytes(const App& app, SheetFormat format, std::string& bytes,
                      std::string& error);
// The same with the options given.
bool sheet_file_bytes(const App& app, const SheetOptions& options,
                      SheetFormat format, std::string& bytes,
                      std::string& error);
// Whether this build writes PDF and PNG (the desktop does, the page not).
bool sheet_pdf_available();
// PDF and PNG: through cairo where the build has it (sheet_render_*.cpp).
bool render_sheet_file(const Sheet& sheet, SheetFormat format,
                       const std::string& title, std::string& bytes,
                       std::string& error);

}  // namespace wv
