#include "storage/list_screen.h"

#include "core/print_at.h"
#include "core/screen_places.h"
#include "core/tones.h"
#include "storage/file_rules.h"
#include "storage/file_screens.h"
#include "view/projection.h"

namespace wv {
namespace {

constexpr int HIGHLIGHT = 13;
constexpr KeyNumber CURSOR_KEYS[] = {KeyNumber::UP, KeyNumber::LEFT,
                                     KeyNumber::RIGHT, KeyNumber::DOWN};
constexpr int PLAIN = 7;

// One cursor-key event while the list is shown. Nothing in here is an
// interruption point, so the move runs to its end before the next event.
void list_move_key(App& app, KeyNumber key) {
  State& st = app.st;
  draw_list_entry(app, index_of(st.files.list_sel), PLAIN);
  st.files.list_sel = static_cast<float>(
      list_move(index_of(st.files.list_sel), index_of(st.files.list_end), key));
  draw_list_entry(app, index_of(st.files.list_sel), HIGHLIGHT);
  sound(app.sys, HIGHLIGHT_TONE);
}

}  // namespace

void show_file_screen_bar(App& app) {
  print_at(app.sys.screen, BOTTOM_ROW, FIRST_COLUMN, 15, std::string(80, ' '));
  print_at(app.sys.screen, BOTTOM_ROW, FIRST_COLUMN, 12, " ESC ");
}

void open_file_grid_screen(App& app) {
  sound(app.sys, SCREEN_TONE);
  show_file_screen_bar(app);
  disable_keys(app);
  app.sys.screen.text_window(2, 24);
  app.sys.screen.clear_text();
  list_model_files(app);
  show_file_grid(app);
}

void bind_cursor_keys(App& app, void (*move)(App&, KeyNumber)) {
  for (KeyNumber key : CURSOR_KEYS) {
    app.sys.set_key_handler(static_cast<int>(key),
                            [&app, key, move] { move(app, key); });
    app.sys.key_trap_on(static_cast<int>(key));
  }
}

void release_cursor_keys(App& app) {
  for (KeyNumber key : CURSOR_KEYS) app.sys.key_trap_off(static_cast<int>(key));
}

int first_empty_entry(const State& st) {
  int i = 1;
  while (i < static_cast<int>(st.files.file_list.size()) &&
         !st.files.file_list[i].empty())
    ++i;
  return i;
}

void show_file_grid(App& app) {
  State& st = app.st;
  st.files.list_end = static_cast<float>(first_empty_entry(st));
  app.sys.screen.clear_text();
  for (int i = 1; i <= index_of(st.files.list_end); ++i)
    draw_list_entry(app, i, PLAIN);
}

void draw_list_entry(App& app, int i, int colour) {
  const State& st = app.st;
  if (i < 1 || i >= static_cast<int>(st.files.file_list.size())) return;
  const TextCellPosition cell = list_cell(i);
  print_at(app.sys.screen, cell.row, cell.column, colour,
           shown_name(st.files.file_list[i], list_name_cells(cell.column)));
}

void pick_from_list(App& app, void (*action)(App&)) {
  State& st = app.st;
  Platform& sys = app.sys;
  bind_cursor_keys(app, list_move_key);
  st.files.list_sel = 1;
  draw_list_entry(app, 1, HIGHLIGHT);
  st.files.list_done = 0;
  st.files.list_cancel = 0;
  while (st.files.list_done != 1) {
    int code;
    while ((code = sys.read_key()) < 0) {
    }
    if (code == KEY_ESC) {
      st.files.list_done = 1;
      st.files.list_cancel = 1;
      sound(sys, CANCEL_TONE);
    } else if (code == KEY_RETURN) {
      action(app);
    }
  }
  release_cursor_keys(app);
}

}  // namespace wv
