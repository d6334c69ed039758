#include "view/sheet_key.h"

#include "core/new_file.h"
#include "core/print_at.h"
#include "core/text_of.h"
#include "platform/machine/sjis.h"
#include "view/sheet_output.h"

namespace wv {
namespace {

constexpr int MESSAGE_ROW = 24, MESSAGE_COLUMN = 1, MESSAGE_COLOUR = 6;
constexpr int MESSAGE_CELLS = 79;
// When the model has no name (the built-in solid): NAME.pdf.
const char* const UNNAMED_FILE = "wireview";

// One message at a time: the rest of the row is blanked.
void say(App& app, const std::string& text) {
  std::string line = text;
  const int cells = text_cells(line);
  if (cells < MESSAGE_CELLS) line += std::string(MESSAGE_CELLS - cells, ' ');
  print_at(app.sys.screen, MESSAGE_ROW, MESSAGE_COLUMN, MESSAGE_COLOUR, line);
}

TextId reason(int code) {
  switch (code) {
    case ERR_DISK_FULL:
      return TextId::SHEET_DISK_FULL;
    case ERR_PERMISSION_DENIED:
      return TextId::SHEET_WRITE_PROTECTED;
    case ERR_DISK_NOT_READY:
      return TextId::SHEET_NO_DISK;
    default:
      return TextId::SHEET_NOT_WRITTEN;
  }
}

}  // namespace

void write_drawing_key(App& app) {
  // Where there is no PDF writer (the page) the sheet is not made at all:
  // the page makes its drawing with its button.
  if (!sheet_pdf_available()) {
    say(app, text_of(app.st, TextId::SHEET_PAGE_USES_BUTTON));
    return;
  }
  std::string bytes, error;
  SheetOptions options = sheet_options_of(app);
  // In exercise mode the display shows the task: its sheet keeps the
  // answer, without the isometric view.
  if (!app.st.exercise.task_name.empty()) options.iso_view = false;
  if (!sheet_file_bytes(app, options, SheetFormat::pdf, bytes, error)) {
    say(app, text_of(app.st, sheet_pdf_available()
                                 ? TextId::SHEET_NOT_MADE
                                 : TextId::SHEET_PAGE_USES_BUTTON));
    return;
  }
  const std::string base =
      app.st.model_name.empty() ? UNNAMED_FILE : app.st.model_name;
  Disk& disk = app.sys.disk;
  try {
    // Another program may take a free name between the look and the
    // publication: then the next name is tried.
    for (int attempt = 0; attempt < 10; ++attempt) {
      const std::string name = unique_drawing_name(
          base,
          [&](const std::string& n) { return !disk.host_name_of(n).empty(); });
      if (name.empty()) break;
      if (write_new_file(disk, name, [&] { disk.write_bytes(bytes); })) {
        say(app, text_of(app.st, TextId::SHEET_WRITTEN_BEFORE) + name +
                     text_of(app.st, TextId::SHEET_WRITTEN_AFTER));
        return;
      }
    }
    say(app, text_of(app.st, TextId::SHEET_NOT_WRITTEN));
  } catch (const RunError& e) {
    say(app, text_of(app.st, reason(e.code)));
  }
}

void clear_drawing_message(App& app) { say(app, ""); }

}  // namespace wv
