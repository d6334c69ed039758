#include "view/view_turns.h"

#include "core/print_at.h"
#include "core/screen_places.h"
#include "core/text_of.h"
#include "view/projection.h"

namespace wv {
namespace {

struct StandardView {
  bool Switches::*enabled;
  float yaw, pitch;
  TextId label;
};

const StandardView FRONT{&Switches::front, 0, 0, TextId::LABEL_FRONT};
const StandardView PLAN{&Switches::plan, 0, 90, TextId::LABEL_PLAN};
const StandardView RIGHT{&Switches::right, 90, 0, TextId::LABEL_RIGHT};
const StandardView ISO{&Switches::iso, 45, 35, TextId::LABEL_ISO};

void view_key(App& app, const StandardView& view) {
  State& st = app.st;
  if (!(st.enabled.*view.enabled)) return;
  TextScreen& screen = app.sys.screen;
  disable_keys(app);
  // Shown even when the turn is a jump.
  print_at(screen, LABEL_ROW, LABEL_COLUMN, 13,
           text_of(st, TextId::LABEL_TURNING));
  flush_keyboard(app);
  st.view.target_yaw = view.yaw;
  st.view.target_pitch = view.pitch;
  turn_to_view(app);
  print_at(screen, LABEL_ROW, LABEL_COLUMN, 14, text_of(st, view.label));
  flush_keyboard(app);
  enable_keys(app);
}

void redraw(App& app) {
  transform_view(app);
  draw_frame(app);
}

}  // namespace

float angle_towards(float angle, float target, float step) {
  // The angles are whole multiples of the step, so a full step always meets
  // the target; the distance bounds it only so that the turn ends whatever
  // the angles are.
  if (target < angle) return target > angle - step ? target : angle - step;
  if (target > angle) return target < angle + step ? target : angle + step;
  return angle;
}

void front_view_key(App& app) { view_key(app, FRONT); }
void plan_view_key(App& app) { view_key(app, PLAN); }
void right_view_key(App& app) { view_key(app, RIGHT); }
void iso_view_key(App& app) { view_key(app, ISO); }

void turn_to_view(App& app) {
  State& st = app.st;
  st.view.click_on = 1;
  if (st.view.pitch == st.view.target_pitch &&
      st.view.yaw == st.view.target_yaw) {
    redraw(app);
  } else if (shift_held(app) == 0 && st.view.instant_turn == 0) {
    // Once, before the turn: angles above 180 count from -175 to -5, so
    // each angle takes the shorter way round (180 itself stays).
    if (st.view.pitch > 180) st.view.pitch = st.view.pitch - 360;
    if (st.view.yaw > 180) st.view.yaw = st.view.yaw - 360;
    // Both angles move in the same frames; the nearer one stops first.
    do {
      st.view.yaw =
          angle_towards(st.view.yaw, st.view.target_yaw, st.view.spin_step);
      st.view.pitch =
          angle_towards(st.view.pitch, st.view.target_pitch, st.view.spin_step);
      redraw(app);
    } while (st.view.yaw != st.view.target_yaw ||
             st.view.pitch != st.view.target_pitch);
  } else {
    st.view.yaw = st.view.target_yaw;
    st.view.pitch = st.view.target_pitch;
    redraw(app);
  }
  flush_keyboard(app);
  st.view.click_on = 0;
}

}  // namespace wv
