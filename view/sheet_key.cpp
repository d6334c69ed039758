#include "view/sheet_key.h"

#include "core/print_at.h"
#include "platform/sjis.h"
#include "view/sheet_messages.h"
#include "view/sheet_output.h"

namespace wv {
namespace {

constexpr int MESSAGE_ROW = 24, MESSAGE_COLUMN = 1, MESSAGE_COLOUR = 6;
constexpr int MESSAGE_CELLS = 79;

// One message at a time: the rest of the row is blanked.
void say(App& app, const std::string& text) {
  std::string line = text;
  const int cells = text_cells(line);
  if (cells < MESSAGE_CELLS) line += std::string(MESSAGE_CELLS - cells, ' ');
  print_at(app.sys.screen, MESSAGE_ROW, MESSAGE_COLUMN, MESSAGE_COLOUR, line);
}

const char* reason(int code) {
  switch (code) {
    case ERR_DISK_FULL:
      return sheet_message::DISK_FULL;
    case ERR_PERMISSION_DENIED:
      return sheet_message::WRITE_PROTECTED;
    case ERR_DISK_NOT_READY:
      return sheet_message::NO_DISK;
    default:
      return sheet_message::NOT_WRITTEN;
  }
}

}  // namespace

void write_drawing_key(App& app) {
  std::string bytes, error;
  if (!sheet_file_bytes(app, SheetFormat::pdf, bytes, error)) {
    say(app, sheet_pdf_available() ? sheet_message::NOT_MADE
                                   : sheet_message::PAGE_USES_BUTTON);
    return;
  }
  const std::string base = app.st.model_name.empty()
                               ? sheet_message::UNNAMED_FILE
                               : app.st.model_name;
  Disk& disk = app.sys.disk;
  std::string temporary;
  try {
    // Another program may take a free name between the look and the
    // publication: then the next name is tried.
    for (int attempt = 0; attempt < 10; ++attempt) {
      const std::string name = unique_drawing_name(
          base,
          [&](const std::string& n) { return !disk.host_name_of(n).empty(); });
      if (name.empty()) break;
      temporary = disk.open_write_temporary();
      disk.write_bytes(bytes);
      const bool published = disk.publish_no_replace(temporary, name);
      temporary.clear();  // published or removed
      if (published) {
        say(app, sheet_message::WRITTEN_BEFORE + name +
                     sheet_message::WRITTEN_AFTER);
        return;
      }
    }
    say(app, sheet_message::NOT_WRITTEN);
  } catch (const RunError& e) {
    disk.abandon_file();
    if (!temporary.empty()) disk.remove_quietly(temporary);
    say(app, reason(e.code));
  }
}

}  // namespace wv
