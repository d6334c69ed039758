#include "view/sheet_output.h"

#include <cctype>
#include <ctime>

#include "drawing/dxf_writer.h"
#include "drawing/model_segments.h"
#include "drawing/svg_writer.h"

namespace wv {

bool sheet_format_of(const std::string& file, SheetFormat& format) {
  const auto dot = file.rfind('.');
  if (dot == std::string::npos || file.find('/', dot) != std::string::npos)
    return false;
  std::string ext = file.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(c));
  if (ext == "pdf")
    format = SheetFormat::pdf;
  else if (ext == "png")
    format = SheetFormat::png;
  else if (ext == "svg")
    format = SheetFormat::svg;
  else if (ext == "dxf")
    format = SheetFormat::dxf;
  else
    return false;
  return true;
}

std::string today_text() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[16];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &local);
  return buffer;
}

SheetOptions sheet_options_of(const App& app) {
  SheetOptions o = app.sheet_choice;
  o.projection =
      app.st.view.first_angle == 1 ? Projection::first : Projection::third;
  o.grid_step_mm = app.st.editor.grid_unit;
  o.model_name = app.st.model_name;
  o.lang = app.st.lang;
  if (o.date.empty()) o.date = today_text();
  return o;
}

bool sheet_file_bytes(const App& app, SheetFormat format, std::string& bytes,
                      std::string& error) {
  return sheet_file_bytes(app, sheet_options_of(app), format, bytes, error);
}

bool sheet_file_bytes(const App& app, const SheetOptions& options,
                      SheetFormat format, std::string& bytes,
                      std::string& error) {
  Sheet sheet;
  if (!make_sheet(segments_of(app.st.model), options, sheet, error))
    return false;
  switch (format) {
    case SheetFormat::svg:
      bytes = sheet_svg(sheet, options.model_name);
      return true;
    case SheetFormat::dxf:
      bytes = sheet_dxf(sheet);
      return true;
    case SheetFormat::pdf:
    case SheetFormat::png:
      return render_sheet_file(sheet, format, options.model_name, bytes, error);
  }
  return false;
}

}  // namespace wv
