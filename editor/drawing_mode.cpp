#include "editor/drawing_mode.h"

#include "core/legend.h"
#include "core/screen_layout.h"
#include "core/tones.h"
#include "editor/arc_input.h"
#include "editor/cursor_points.h"
#include "editor/cursor_rules.h"
#include "view/projection.h"
#include "view/rotation_zoom.h"

namespace wv {
namespace {

// Between the calls of the f･8 handler the keyboard is flushed and the
// traps are switched off again (the axes flip switches them on).
void keys_off_again(App& app) {
  flush_keyboard(app);
  disable_keys(app);
}

void switch_editor_on(App& app) {
  State& st = app.st;
  st.editor.drawing_mode = 1;
  show_cursor_readout(app, 1);
  keys_off_again(app);
  st.editor.cursor_phase = 0;
  show_drawing_legend(app, 1);
  keys_off_again(app);
  toggle_axes(app);
  keys_off_again(app);
  sound(app.sys, DRAWING_ON_TONES);
}

void switch_editor_off(App& app) {
  State& st = app.st;
  st.editor.drawing_mode = 0;
  st.editor.arc_mode = 0;
  reset_arc_input(st);
  show_cursor_readout(app, 0);
  keys_off_again(app);
  st.editor.cursor_phase = 0;
  show_drawing_legend(app, 0);
  keys_off_again(app);
  toggle_axes(app);
  keys_off_again(app);
}

void redraw_with_readout(App& app) {
  transform_view(app);
  draw_frame(app);
  show_cursor_readout(app, 1);
}

// One step of the current point along axis 1..3 by grid_unit * move_sign.
void step_cursor(App& app, int axis) {
  State& st = app.st;
  if (st.editor.drawing_mode != 1) return;
  const float d = st.editor.grid_unit * st.editor.move_sign;
  if (st.editor.cursor_phase == 0) {
    float& v = marker_coordinate(st, ANCHOR_MARKER, axis);
    v = anchor_step(axis, v, d, st.editor.work_size);
  } else if (st.editor.cursor_phase == 1 && st.arc.locked_axis != axis) {
    if (st.editor.arc_mode == 0) {
      float& v = marker_coordinate(st, END_MARKER, axis);
      v = end_step(v, d, st.editor.work_size);
    }
    arc_step(app, axis, d);
  }
  redraw_with_readout(app);
}

}  // namespace

void toggle_drawing_mode(App& app) {
  State& st = app.st;
  disable_keys(app);
  flush_keyboard(app);
  if (st.enabled.drawing == 1) {
    if (shift_held(app) == 1) {
      if (st.enabled.guides == 1) {
        st.view.click_on = 1;
        st.editor.guides_shown = st.editor.guides_shown == 0 ? 1 : 0;
        transform_view(app);
        draw_frame(app);
        st.view.click_on = 0;
      }
    } else {
      st.view.click_on = 1;
      if (st.editor.drawing_mode == 0)
        switch_editor_on(app);
      else
        switch_editor_off(app);
      transform_view(app);
      draw_frame(app);
      draw_menu(app);
      st.view.click_on = 0;
    }
  }
  flush_keyboard(app);
  enable_keys(app);
}

void step_cursor_x(App& app) { step_cursor(app, 1); }
void step_cursor_y(App& app) { step_cursor(app, 2); }
void step_cursor_z(App& app) { step_cursor(app, 3); }

void cursor_to_origin(App& app) {
  State& st = app.st;
  if (st.editor.drawing_mode != 1 || st.editor.arc_mode != 0) return;
  sound(app.sys, ORIGIN_TONE);
  st.editor.cursor_phase = 0;
  set_anchor_point(st, {});
  set_end_point(st, {});
  show_drawing_legend(app, 1);
  redraw_with_readout(app);
}

}  // namespace wv
