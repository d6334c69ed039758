// The save screen (f10): the names on the disk, an on-screen keyboard to
// compose a new name on, and the write of the model under that name. A
// save never replaces a file and never leaves a half-written one.
#include <algorithm>

#include "core/new_file.h"
#include "core/print_at.h"
#include "core/screen_layout.h"
#include "core/text_of.h"
#include "core/tones.h"
#include "model/model_file.h"
#include "storage/file_rules.h"
#include "storage/file_screens.h"
#include "storage/list_screen.h"
#include "storage/task_name.h"
#include "view/projection.h"

namespace wv {
namespace {

constexpr int KEY_COLOUR = 6;
constexpr int HIGHLIGHT = 13;
// The name field, and the place of the message that refuses a name.
constexpr int NAME_ROW = 9, NAME_COLUMN = 58;
constexpr int DUPLICATE_ROW = 11, DUPLICATE_COLUMN = 49;

// Key k's caption at its place in the current text colour.
void draw_key(App& app, int k) {
  const TextCellPosition cell = key_cell(k);
  app.sys.screen.text_locate(cell.row, cell.column);
  app.sys.screen.text_print(app.st.files.key_caps[k]);
}

// One cursor-key event during the entry; runs to its end before the next.
void keyboard_move(App& app, KeyNumber key) {
  State& st = app.st;
  app.sys.screen.text_color(KEY_COLOUR);
  draw_key(app, index_of(st.files.key_sel));
  st.files.key_sel =
      static_cast<float>(key_move(index_of(st.files.key_sel), key));
  app.sys.screen.text_color(HIGHLIGHT);
  draw_key(app, index_of(st.files.key_sel));
  sound(app.sys, HIGHLIGHT_TONE);
}

// The name field, with blanks behind it that wipe out a longer name.
void show_name_field(App& app) {
  print_at(app.sys.screen, NAME_ROW, NAME_COLUMN, HIGHLIGHT, app.st.model_name);
  app.sys.screen.text_color(0);
  app.sys.screen.text_print(std::string(MAX_NAME_LENGTH, ' '));
}

// The name is one of the listed model files (first 8 characters, without
// regard to case, as the disk compares).
bool is_listed(const State& st, const std::string& name) {
  const std::string wanted = first_chars(name, MAX_NAME_LENGTH);
  for (int i = 1; i <= MAX_MODEL_FILES; ++i)
    if (!st.files.file_list[i].empty() &&
        same_name(first_chars(st.files.file_list[i], MAX_NAME_LENGTH), wanted))
      return true;
  return false;
}

// The refusal of an existing name: shown for 3 seconds (a key cuts it
// short), then the field is emptied.
void refuse_name(App& app) {
  sound(app.sys, HIGHLIGHT_TONE);
  print_at(app.sys.screen, DUPLICATE_ROW, DUPLICATE_COLUMN, 12,
           text_of(app.st, TextId::SAVE_DUPLICATE));
  app.sys.wait_key_or_time(3);
  print_at(app.sys.screen, DUPLICATE_ROW, DUPLICATE_COLUMN, 0,
           std::string(28, ' '));
  app.st.model_name.clear();
}

// RETURN on key k of the on-screen keyboard.
void press_key(App& app, int k) {
  State& st = app.st;
  if (k == KEY_TAKE_BACK) {
    st.model_name = without_last_char(st.model_name);
    sound(app.sys, HIGHLIGHT_TONE);
  } else if (k == KEY_ACCEPT) {
    if (st.model_name.empty()) {
      sound(app.sys, HIGHLIGHT_TONE);
    } else if (is_listed(st, st.model_name) ||
               is_task_name(st, first_chars(st.model_name, MAX_NAME_LENGTH))) {
      // The task's name is taken, as any existing name is.
      refuse_name(app);
    } else {
      sound(app.sys, SCREEN_TONE);
      st.model_name = first_chars(st.model_name, MAX_NAME_LENGTH);
      st.files.list_done = 1;
      st.files.save_cancelled = 0;
    }
  } else {
    if (char_count(st.model_name) < MAX_NAME_LENGTH)
      st.model_name += st.files.key_caps[k];
    sound(app.sys, LETTER_TONE);
  }
  show_name_field(app);
}

// Write the model to a temporary file and move it to model_name only if no
// file of that name exists. False when the name has appeared since the
// list was read (nothing is written then). On a disk error the temporary
// file is removed, model_name goes back to the previous name and the
// error goes on to the error handler.
bool write_new_model_file(App& app, const std::string& previous_name) {
  State& st = app.st;
  Disk& disk = app.sys.disk;
  try {
    return write_new_file(disk, st.model_name, [&] {
      // The last line names the writing program in Japanese whatever the
      // language of the screens: a model file does not depend on it.
      write_model_records(disk, st.model, text_for(TextId::TITLE, Lang::JA));
    });
  } catch (const RunError&) {
    st.model_name = previous_name;
    throw;
  }
}

// Steps of the save after the list: the keyboard, the entry, the write.
void compose_and_write(App& app) {
  State& st = app.st;
  TextScreen& screen = app.sys.screen;
  fill_key_caps(st.files.key_caps, st.lang);
  screen.text_window(1, 13);
  screen.text_color(KEY_COLOUR);
  for (int k = KEY_COUNT; k >= 1; --k) draw_key(app, k);
  st.files.key_sel = 1;
  screen.text_color(HIGHLIGHT);
  draw_key(app, 1);
  print_line_at(screen, 6, 47, 7, text_of(st, TextId::SAVE_PROMPT));
  const std::string remembered = st.model_name;
  st.model_name.clear();
  while (true) {
    enter_model_name(app);
    if (st.files.save_cancelled != 0) {
      st.model_name = remembered;
      sound(app.sys, CANCEL_TONE);
      return;
    }
    if (write_new_model_file(app, remembered)) return;
    // A file (or directory) of that name has appeared since the list was
    // read: refused like a listed name, and the entry goes on.
    refuse_name(app);
    show_name_field(app);
  }
}

}  // namespace

void enter_model_name(App& app) {
  State& st = app.st;
  Platform& sys = app.sys;
  bind_cursor_keys(app, keyboard_move);
  st.files.list_done = 0;
  st.files.save_cancelled = 1;
  while (st.files.list_done != 1) {
    int code;
    while ((code = sys.read_key()) < 0) {
    }
    if (code == KEY_ESC) {
      st.files.list_done = 1;
      st.files.save_cancelled = 1;
    } else if (code == KEY_RETURN) {
      press_key(app, index_of(st.files.key_sel));
    }
  }
  release_cursor_keys(app);
}

void save_model(App& app) {
  State& st = app.st;
  Platform& sys = app.sys;
  if (st.enabled.save != 1) return;
  if (shift_held(app) == 1) {
    if (st.enabled.deletion == 1) delete_model_files(app);
    return;
  }
  sound(sys, SCREEN_TONE);
  sys.screen.text_window(2, 24);
  sys.screen.clear_text();
  show_file_screen_bar(app);
  disable_keys(app);
  list_model_files(app);
  sys.screen.text_window(14, 22);
  for (int i = 1; !st.files.file_list[i].empty(); ++i) {
    sys.screen.text_color(7);
    sys.screen.text_print("     ");
    sys.screen.text_print(shown_name(st.files.file_list[i], LIST_NAME_CELLS));
    sys.screen.text_next_zone();
  }
  if (!st.files.file_list[MAX_MODEL_FILES].empty()) {
    sys.screen.text_window(23, 23);
    sys.screen.clear_text();
    sys.screen.text_color(3);
    sys.screen.text_print(text_of(st, TextId::SAVE_CAPACITY));
    sys.wait_key_or_time(5);
  } else {
    compose_and_write(app);
  }
  sys.screen.text_window(1, 25);
  sys.screen.clear_text();
  setup_screen(app);
  sys.set_title(st.model_name);
}

}  // namespace wv
