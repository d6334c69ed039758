#include "shell/main_loop.h"

#include "core/legend.h"
#include "core/print_at.h"
#include "core/screen_layout.h"
#include "core/screen_places.h"
#include "core/text_of.h"
#include "core/tones.h"
#include "editor/arc_input.h"
#include "editor/drawing_mode.h"
#include "editor/line_entry.h"
#include "exercise/exercise_keys.h"
#include "platform/machine/kana_layout.h"
#include "view/projection.h"
#include "view/rotation_zoom.h"

namespace wv {
namespace {

const char* const BLANK_LABEL = "        ";

const char* const ESC_HINT = " ESC ";

// One pass of the spin: the arrow of the direction, then the step.
void spin_step(App& app) {
  TextScreen& screen = app.sys.screen;
  const float direction = app.st.view.spin_direction;
  if (direction == 1) {
    print_at(screen, LABEL_ROW, LABEL_COLUMN, YELLOW,
             text_of(app.st, TextId::ARROW_RIGHT));
    print_at(screen, BOTTOM_ROW, SPIN_HINT_COLUMN, 15,
             text_of(app.st, TextId::SPIN_HINT));
    print_at(screen, BOTTOM_ROW, FIRST_COLUMN, 12, ESC_HINT);
    step_yaw_right(app);
  } else if (direction == 2) {
    print_at(screen, LABEL_ROW, LABEL_COLUMN, YELLOW,
             text_of(app.st, TextId::ARROW_LEFT));
    step_yaw_left(app);
  } else if (direction == 3) {
    print_at(screen, LABEL_ROW, LABEL_COLUMN, YELLOW,
             text_of(app.st, TextId::ARROW_UP));
    step_pitch_up(app);
  } else if (direction == 4) {
    print_at(screen, LABEL_ROW, LABEL_COLUMN, YELLOW,
             text_of(app.st, TextId::ARROW_DOWN));
    step_pitch_down(app);
  }
}

// X, Y and Z step the cursor forwards, backwards while SHIFT is held.
void axis_key(App& app, void (*step)(App&)) {
  app.st.editor.move_sign = shift_held(app) == 1 ? -1 : 1;
  step(app);
}

}  // namespace

void main_loop(App& app) {
  State& st = app.st;
  while (true) {
    st.key.text.clear();
    do {
      const int code = app.sys.read_key();
      if (code >= 0) st.key.text = std::string(1, static_cast<char>(code));
      spin_step(app);
      if (st.view.spin_direction != 0) {
        transform_view(app);
        draw_frame(app);
      }
      view_label_rule(app);
    } while (st.key.text.empty());
    st.view.click_on = 1;
    st.key.code = static_cast<unsigned char>(st.key.text[0]);
    dispatch_key(app);
    st.view.click_on = 0;
  }
}

void dispatch_key(App& app) {
  // The katakana codes are what the same keys give in kana mode.
  switch (app.st.key.code) {
    case KEY_BS:
      cut_last_segment(app);
      break;
    case KEY_ESC:
      esc_key(app);
      break;
    case KEY_RETURN:
      enter_point(app);
      break;
    case KEY_SPACE:
      space_key(app);
      break;
    case 'O':
    case 'o':
    case kana_for_key('o', false):  // ﾗ
      cursor_to_origin(app);
      break;
    case 'X':
    case 'x':
    case kana_for_key('x', false):  // ｻ
      axis_key(app, step_cursor_x);
      break;
    case 'Y':
    case 'y':
    case kana_for_key('y', false):  // ﾝ
      axis_key(app, step_cursor_y);
      break;
    case 'Z':
    case 'z':
    case kana_for_key('z', false):  // ﾂ
    case kana_for_key('z', true):   // ｯ
      axis_key(app, step_cursor_z);
      break;
    case 'R':
    case 'r':
    case kana_for_key('r', false):  // ｽ
      toggle_arc_mode(app);
      break;
    case 'K':
    case 'k':
    case kana_for_key('k', false):  // ﾉ
      check_key(app);               // exercise mode only
      break;
    case 'H':
    case 'h':
    case kana_for_key('h', false):  // ｸ
      hand_in_key(app);             // exercise mode with a listener only
      break;
    default:
      break;
  }
}

void space_key(App& app) {
  State& st = app.st;
  sound(app.sys, SPACE_TONE);
  st.view.spin_direction =
      st.view.spin_direction == 4 ? 1 : st.view.spin_direction + 1;
  // While the spin runs no function key, cursor key or STOP is served.
  disable_keys(app);
  disable_stop_key(app);
  // The menu goes for the time of the spin; the header stays.
  TextScreen& screen = app.sys.screen;
  screen.text_window(2, 24);
  screen.clear_text();
  screen.text_window(2, 25);
  if (st.editor.drawing_mode == 1) {
    show_drawing_legend(app, st.editor.cursor_phase == 0 ? 1 : 2);
    show_cursor_readout(app, 1);
  }
}

void esc_key(App& app) {
  State& st = app.st;
  TextScreen& screen = app.sys.screen;
  if (st.view.spin_direction != 0) {
    sound(app.sys, HIGHLIGHT_TONE);
    st.view.spin_direction = 0;
    print_at(screen, LABEL_ROW, LABEL_COLUMN, BLACK, BLANK_LABEL);
    print_at(screen, BOTTOM_ROW, FIRST_COLUMN, BLACK, "     ");
    // This shorter hint is overwritten at once by the menu's own, as the
    // PC-98 version does.
    print_at(screen, BOTTOM_ROW, BAR_HINT_COLUMN, 15,
             text_of(st, TextId::IDLE_HINT_AFTER_ESC));
    enable_keys(app);
    enable_stop_key(app);
    draw_menu(app);
    if (st.editor.drawing_mode == 1) show_drawing_legend(app, 1);
  }
  // SHIFT+ESC quits, also during a spin (which has just been stopped).
  if (st.view.spin_direction == 0 && shift_held(app) == 1) quit_program(app);
}

void quit_program(App& app) {
  State& st = app.st;
  flush_keyboard(app);
  st.view.axes_shown = 0;
  st.editor.drawing_mode = 0;
  st.view.click_on = 1;
  // The solid shrinks towards the centre; the view tables stay as they are.
  do {
    st.view.zoom = st.view.zoom * 0.9f;
    draw_frame(app);
  } while (st.view.zoom > 0.1f);
  st.view.click_on = 0;
  app.sys.screen.text_window(1, 25);
  app.sys.clear_screen();
  // clear_screen empties the hidden page only; the shown page is emptied
  // too, so the last shrunken frame does not stay on the monitor.
  Graphics& g = app.sys.gfx;
  g.set_pages(g.shown_page(), g.shown_page());
  g.clear_graphics();
  app.sys.exit_program(0);
}

}  // namespace wv
