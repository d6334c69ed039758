// The program's one error handler: a message box for a drive without a
// disk; every other run-time error goes back to the main screen silently.
// The caller closes the open file first and resumes at the restart point.
#include "core/print_at.h"
#include "storage/file_screens.h"

namespace wv {

void handle_run_error(App& app, int error_code) {
  app.st.error_code = error_code;
  if (error_code != ERR_DISK_NOT_READY) return;
  TextScreen& screen = app.sys.screen;
  screen.text_window(2, 24);
  for (int row = 13; row <= 16; ++row)
    print_line_at(screen, row, 20, 7, std::string(42, ' '));
  print_at(screen, 14, 21, 7, "  フロッピーディスクが入っていません！　");
  print_at(screen, 15, 21, 6, "    ディスクを入れて、何かキーを押す。  ");
  app.sys.wait_key_or_time(0);
}

}  // namespace wv
