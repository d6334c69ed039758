// The program's one error handler: a message box for every disk error (a
// drive without a disk, a full or write-protected disk, a file or
// directory that has gone, any other with its number), then a wait for a
// key; other run-time errors go back to the main screen silently. The
// caller closes the open file first and resumes at the restart point.
#include "core/print_at.h"
#include "core/text_of.h"
#include "storage/disk_messages.h"
#include "storage/file_screens.h"

namespace wv {
namespace {

// The two lines of the message, inside the box of rows 13 to 16.
constexpr int MESSAGE_ROW = 14, MESSAGE_COLUMN = 21;

}  // namespace

void handle_run_error(App& app, int error_code) {
  app.st.files.error_code = error_code;
  const std::optional<DiskErrorClass> kind = disk_error_class(error_code);
  if (!kind) return;
  // Only the missing disk had a message on the PC-98; a save that failed
  // for another reason went back to the main screen without a word, as if
  // the model had been saved. Every disk error now says what went wrong,
  // in the same box.
  const DiskMessage& message = disk_message(*kind);
  TextScreen& screen = app.sys.screen;
  screen.text_window(2, 24);
  for (int row = 13; row <= 16; ++row)
    print_line_at(screen, row, 20, 7, std::string(42, ' '));
  print_at(screen, MESSAGE_ROW, MESSAGE_COLUMN, 7,
           message_line(text_of(app.st, message.top_text), error_code));
  print_at(screen, MESSAGE_ROW + 1, MESSAGE_COLUMN, 6,
           message_line(text_of(app.st, message.bottom_text), error_code));
  app.sys.wait_key_or_time(0);
}

}  // namespace wv
