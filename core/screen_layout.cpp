#include "core/screen_layout.h"

#include <algorithm>
#include <string>

#include "core/key_guard.h"
#include "core/legend.h"
#include "core/print_at.h"
#include "core/screen_places.h"
#include "core/text_of.h"
#include "platform/machine/number_form.h"
#include "platform/machine/sjis.h"

namespace wv {
namespace {

constexpr int MODEL_NAME_COLUMN = 71;
constexpr int TITLE_COLUMN = 13;
constexpr int STATUS_COLUMN = 52;
constexpr int CHECK_LABEL_ROW = 15, CHECK_LABEL_COLUMN = 71;

const std::string FULL_ROW(TEXT_COLUMNS, ' ');
const char* const BLANK_LABEL = "        ";

struct MenuLabel {
  bool Switches::*enabled;
  int row, column, colour;
  TextId text;
};

const MenuLabel MENU[] = {
    {&Switches::zoom_in, 3, 1, 11, TextId::MENU_ZOOM_IN},
    {&Switches::zoom_out, 5, 1, 11, TextId::MENU_ZOOM_OUT},
    {&Switches::front, 8, 1, 13, TextId::MENU_FRONT},
    {&Switches::plan, 10, 1, 13, TextId::MENU_PLAN},
    {&Switches::right, 12, 1, 13, TextId::MENU_RIGHT},
    {&Switches::iso, 3, 71, 13, TextId::MENU_ISO},
    {&Switches::third_angle, 5, 71, 13, TextId::MENU_THIRD_ANGLE},
    {&Switches::drawing, 8, 71, 14, TextId::MENU_DRAWING},
    {&Switches::load, 11, 71, 15, TextId::MENU_LOAD},
    {&Switches::save, 13, 71, 15, TextId::MENU_SAVE},
};

// The first cells of a UTF-8 text, never splitting a two-cell character.
std::string first_cells(const std::string& utf8, int cells) {
  const std::string sjis = utf8_to_sjis(utf8);
  std::size_t end = 0;
  while (end < sjis.size()) {
    const std::size_t width =
        is_sjis_lead(static_cast<std::uint8_t>(sjis[end])) ? 2 : 1;
    if (end + width > static_cast<std::size_t>(cells)) break;
    end += width;
  }
  return sjis_to_utf8(sjis.substr(0, end));
}

void install_trap_handlers(App& app) {
  Platform& sys = app.sys;
  for (int key = 0; key < TRAP_COUNT; ++key)
    if (TrapHandler handler = app.traps.handler[key])
      sys.set_key_handler(key, [&app, handler] { handler(app); });
}

}  // namespace

const char* view_label(float yaw, float pitch, Lang lang) {
  if (yaw == 45 && pitch == 35) return text_for(TextId::LABEL_ISO, lang);
  if (yaw == 0 && pitch == 0) return text_for(TextId::LABEL_FRONT, lang);
  if (yaw == 0 && pitch == 90) return text_for(TextId::LABEL_PLAN, lang);
  if (yaw == 90 && pitch == 0) return text_for(TextId::LABEL_RIGHT, lang);
  return nullptr;
}

bool keeps_label_place(float yaw, float pitch) {
  const bool yaw_ok = yaw == 0 || yaw == 45 || yaw == 90;
  const bool pitch_ok = pitch == 0 || pitch == 35 || pitch == 90;
  return yaw_ok && pitch_ok;
}

std::string status_sizes(float work_size, float grid_unit) {
  return "size=" + format_number(work_size) +
         "mm  unit=" + format_number(grid_unit) + "mm";
}

void setup_screen(App& app) {
  State& st = app.st;
  TextScreen& screen = app.sys.screen;
  install_trap_handlers(app);
  enable_keys(app);
  enable_stop_key(app);
  screen.text_window(1, 25);

  print_at(screen, HEADER_ROW, FIRST_COLUMN, 11, FULL_ROW);
  // A name longer than the ten cells behind column 70 is cut there, so it
  // never runs on into the menu.
  if (st.exercise.task_name.empty()) {
    print_at(screen, HEADER_ROW, TITLE_COLUMN, 11, st.title_text);
    print_at(screen, HEADER_ROW, MODEL_NAME_COLUMN, 11, "         ");
    print_at(screen, HEADER_ROW, MODEL_NAME_COLUMN, 14,
             first_cells(st.model_name, TEXT_COLUMNS - MODEL_NAME_COLUMN + 1));
  } else {
    // In exercise mode the task's name stands there instead, whole: where
    // the ten cells are too few the place grows to the left, and the title
    // moves left as far as needed to keep a blank before it.
    const std::string name =
        text_of(st, TextId::TASK_HEADER_PREFIX) + st.exercise.task_name;
    const int title_cells = text_cells(st.title_text);
    const int column = std::max(
        std::min(MODEL_NAME_COLUMN, TEXT_COLUMNS + 1 - text_cells(name)),
        title_cells + 2);
    const int title_column =
        std::max(1, std::min(TITLE_COLUMN, column - 1 - title_cells));
    print_at(screen, HEADER_ROW, title_column, 11, st.title_text);
    print_at(screen, HEADER_ROW, column, 14,
             first_cells(name, TEXT_COLUMNS - column + 1));
  }

  print_at(screen, BOTTOM_ROW, FIRST_COLUMN, 15, FULL_ROW);
  // From now on clearing the text window leaves the header alone.
  screen.text_window(2, 25);
  draw_menu(app);
  if (st.editor.drawing_mode == 1) {
    show_drawing_legend(app, 1);
    show_cursor_readout(app, 1);
  }
}

void draw_menu(App& app) {
  State& st = app.st;
  TextScreen& screen = app.sys.screen;
  flush_keyboard(app);
  disable_keys(app);
  // A key taken away has no label; its cells keep what they held.
  for (const MenuLabel& label : MENU)
    if (st.enabled.*label.enabled)
      print_at(screen, label.row, label.column, label.colour,
               text_of(st, label.text));
  // The check key of exercise mode, under the function keys of the right.
  if (!st.exercise.task_name.empty())
    print_at(screen, CHECK_LABEL_ROW, CHECK_LABEL_COLUMN, 12,
             text_of(st, TextId::CHECK_KEY_LABEL));
  print_at(screen, LABEL_ROW, LABEL_COLUMN, BLACK, BLANK_LABEL);
  print_at(screen, BOTTOM_ROW, FIRST_COLUMN, 15, FULL_ROW);
  print_at(screen, BOTTOM_ROW, BAR_HINT_COLUMN, 15,
           text_of(st, TextId::IDLE_HINT));
  if (st.editor.drawing_mode == 1) {
    // Cut at the end of the row: a long number (/U2.3456) would otherwise
    // wrap onto the next row and scroll the whole screen.
    print_at(screen, BOTTOM_ROW, STATUS_COLUMN, 15,
             first_cells(status_sizes(st.editor.work_size, st.editor.grid_unit),
                         TEXT_COLUMNS - STATUS_COLUMN + 1));
  }
  flush_keyboard(app);
  enable_keys(app);
}

void view_label_rule(App& app) {
  State& st = app.st;
  TextScreen& screen = app.sys.screen;
  if (st.view.yaw != st.view.labelled_yaw ||
      st.view.pitch != st.view.labelled_pitch) {
    if (const char* label = view_label(st.view.yaw, st.view.pitch, st.lang))
      print_at(screen, LABEL_ROW, LABEL_COLUMN, 14, label);
  }
  st.view.labelled_yaw = st.view.yaw;
  st.view.labelled_pitch = st.view.pitch;
  if (!keeps_label_place(st.view.yaw, st.view.pitch))
    print_at(screen, LABEL_ROW, LABEL_COLUMN, BLACK, BLANK_LABEL);
}

}  // namespace wv
