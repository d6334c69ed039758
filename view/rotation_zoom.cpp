#include "view/rotation_zoom.h"

#include "core/print_at.h"
#include "core/screen_places.h"
#include "core/text_of.h"
#include "view/projection.h"

namespace wv {
namespace {

const char* const BLANK_LABEL = "        ";

// A cursor key: one step with its label shown during the frame.
void cursor_key(App& app, void (*step)(App&), TextId label, bool show_label) {
  State& st = app.st;
  TextScreen& screen = app.sys.screen;
  st.view.click_on = 1;
  disable_keys(app);
  if (show_label)
    print_at(screen, LABEL_ROW, LABEL_COLUMN, 14, text_of(st, label));
  flush_keyboard(app);
  step(app);
  transform_view(app);
  draw_frame(app);
  print_at(screen, LABEL_ROW, LABEL_COLUMN, BLACK, BLANK_LABEL);
  flush_keyboard(app);
  enable_keys(app);
  st.view.click_on = 0;
}

// f･1 and f･2: a new zoom, one frame without recomputing the view tables
// (and so without the frame delay).
void zoom_key(App& app, float (*zoom_step)(float), TextId label) {
  State& st = app.st;
  TextScreen& screen = app.sys.screen;
  st.view.click_on = 1;
  disable_keys(app);
  st.view.zoom = zoom_step(st.view.zoom);
  print_at(screen, LABEL_ROW, LABEL_COLUMN, 13, text_of(st, label));
  draw_frame(app);
  print_at(screen, LABEL_ROW, LABEL_COLUMN, BLACK, BLANK_LABEL);
  flush_keyboard(app);
  enable_keys(app);
  st.view.click_on = 0;
}

}  // namespace

float angle_step_up(float angle, float step) {
  return angle >= 360 - step ? 0 : angle + step;
}

float angle_step_down(float angle, float step) {
  return angle < step ? 360 - step : angle - step;
}

float zoom_step_in(float zoom) {
  return zoom > ZOOM_UPPER_LIMIT ? zoom : zoom * ZOOM_IN_FACTOR;
}

float zoom_step_out(float zoom) {
  return zoom <= ZOOM_LOWER_LIMIT ? zoom : zoom * ZOOM_OUT_FACTOR;
}

void step_yaw_right(App& app) {
  app.st.view.yaw = angle_step_up(app.st.view.yaw, app.st.view.spin_step);
}

void step_yaw_left(App& app) {
  app.st.view.yaw = angle_step_down(app.st.view.yaw, app.st.view.spin_step);
}

void step_pitch_up(App& app) {
  app.st.view.pitch = angle_step_up(app.st.view.pitch, app.st.view.spin_step);
}

void step_pitch_down(App& app) {
  app.st.view.pitch = angle_step_down(app.st.view.pitch, app.st.view.spin_step);
}

// The third-angle display steps with ↑ while its turns are instant and
// shows no arrow then.
void cursor_up_key(App& app) {
  cursor_key(app, step_pitch_up, TextId::ARROW_UP,
             app.st.view.instant_turn != 1);
}

void cursor_left_key(App& app) {
  cursor_key(app, step_yaw_left, TextId::ARROW_LEFT, true);
}

void cursor_right_key(App& app) {
  cursor_key(app, step_yaw_right, TextId::ARROW_RIGHT, true);
}

void cursor_down_key(App& app) {
  cursor_key(app, step_pitch_down, TextId::ARROW_DOWN, true);
}

void zoom_in_key(App& app) {
  if (app.st.enabled.zoom_in != 1) return;
  zoom_key(app, zoom_step_in, TextId::LABEL_ZOOMING_IN);
}

void zoom_out_key(App& app) {
  if (app.st.enabled.zoom_out != 1) return;
  zoom_key(app, zoom_step_out, TextId::LABEL_ZOOMING_OUT);
}

void toggle_axes(App& app) {
  State& st = app.st;
  // With SHIFT held the picture is only redrawn.
  if (shift_held(app) != 1) {
    st.view.click_on = 1;
    disable_keys(app);
    st.view.axes_shown = st.view.axes_shown == 0 ? 1 : 0;
  }
  transform_view(app);
  draw_frame(app);
  flush_keyboard(app);
  enable_keys(app);
  st.view.click_on = 0;
}

}  // namespace wv
