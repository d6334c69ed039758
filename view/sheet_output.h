// The printable drawing of the model in memory: the sheet laid out from
// the state and the host's sheet choice, and the bytes of its file in one
// of the export formats.
#pragma once

#include <string>

#include "core/state.h"
#include "drawing/files/sheet_file.h"

namespace wv {

// Today's date as the title block shows it (YYYY-MM-DD, local time).
std::string today_text();
// The sheet options for the model in memory: the host's choice, the
// projection of first_angle, the cursor step as the grid, the model's name.
SheetOptions sheet_options_of(const App& app);
// The file of the sheet, in the format drawing/files/ writes it. False with
// a one-line reason (the views do not fit at a chosen scale, no font, a
// format this build cannot write).
bool sheet_file_bytes(const App& app, SheetFormat format, std::string& bytes,
                      std::string& error);
// The same with the options given.
bool sheet_file_bytes(const App& app, const SheetOptions& options,
                      SheetFormat format, std::string& bytes,
                      std::string& error);

}  // namespace wv
