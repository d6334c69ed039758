// The delete screen (SHIFT+f10): the file grid, and a Y/N question for the
// highlighted name on RETURN. After a deletion the screen builds itself
// again from the disk.
#include <algorithm>

#include "core/model_measures.h"
#include "core/print_at.h"
#include "core/screen_layout.h"
#include "core/text_of.h"
#include "core/tones.h"
#include "platform/machine/sjis.h"
#include "storage/file_rules.h"
#include "storage/file_screens.h"
#include "storage/list_screen.h"
#include "view/projection.h"

namespace wv {
namespace {

constexpr int RULE_LENGTH = 53;
constexpr int QUESTION_ROW = 15;
constexpr int QUESTION_COLUMN = 20;
constexpr int QUESTION_WIPE = 32;

// The two rules and the hint below the grid. They are left out when they
// do not fit above the last row: printing on there would scroll the grid
// away from the cells the highlight is drawn at.
void show_delete_hint(App& app) {
  TextScreen& screen = app.sys.screen;
  const int grid_row = screen.cursor_row();
  if (grid_row + 4 > screen.window_bottom()) return;
  screen.text_print_line("");
  screen.text_print_line("");
  screen.text_color(7);
  screen.text_print_line(std::string(RULE_LENGTH, '-'));
  screen.text_print_line(text_of(app.st, TextId::DELETE_HINT));
  screen.text_print(std::string(RULE_LENGTH, '-'));
}

// RETURN in the delete list: ask, and delete the file after Y.
void ask_and_delete(App& app) {
  State& st = app.st;
  Platform& sys = app.sys;
  const std::string name = st.files.file_list[index_of(st.files.list_sel)];
  if (name == BLANK_MODEL_NAME) {
    sys.beep();
    return;
  }
  TextScreen& screen = sys.screen;
  print_at(screen, QUESTION_ROW, QUESTION_COLUMN, 2,
           shown_name(name, LIST_NAME_CELLS));
  screen.text_next_zone();
  // A name longer than eight cells pushes the question further right; the
  // wipe then covers it too.
  const char* const question = text_of(st, TextId::DELETE_QUESTION);
  const int question_end = screen.cursor_column() + text_cells(question);
  screen.text_print_line(question);
  int code;
  while ((code = sys.read_key()) < 0) {
  }
  const int wipe = std::max(QUESTION_WIPE, question_end - QUESTION_COLUMN);
  print_line_at(screen, QUESTION_ROW, QUESTION_COLUMN, 0,
                std::string(std::min(wipe, 81 - QUESTION_COLUMN), ' '));
  // With more than 60 names the question sits on grid row 15: draw the
  // names it covered again.
  for (int i = 1; i < index_of(st.files.list_end); ++i)
    if (list_cell(i).row == QUESTION_ROW)
      draw_list_entry(app, i, i == index_of(st.files.list_sel) ? 13 : 7);
  if (code == 'Y' || code == 'y') {
    if (!name.empty()) {
      sys.disk.delete_file(name);
      st.files.list_again = 1;
      st.files.list_done = 1;
    }
    sound(sys, DELETE_TONE);
  }
}

}  // namespace

void delete_model_files(App& app) {
  State& st = app.st;
  Platform& sys = app.sys;
  do {
    st.files.list_again = 0;
    open_file_grid_screen(app);
    show_delete_hint(app);
    pick_from_list(app, ask_and_delete);
  } while (st.files.list_again == 1);
  sys.clear_screen();
  setup_screen(app);
  transform_view(app);
  draw_frame(app);
  compute_extent(st);
}

}  // namespace wv
