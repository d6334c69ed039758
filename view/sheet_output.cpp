#include "view/sheet_output.h"

#include <ctime>

#include "drawing/model_segments.h"

namespace wv {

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
  return sheet_bytes(sheet, format, options.model_name, bytes, error);
}

}  // namespace wv
