#include "editor/arc_input.h"

#include <cmath>

#include "core/legend.h"
#include "core/model_measures.h"
#include "core/tones.h"
#include "editor/cursor_rules.h"
#include "editor/line_entry.h"
#include "view/projection.h"

namespace wv {
namespace {

// A leg is a whole number of steps, so it is back at length 0 when less
// than half a step is left. The test is on the leg rather than on the end
// coordinate: with a start point off the grid (the inner point of a cut
// arc) or a fractional step, e + d - d need not give e back exactly.
bool leg_is_back(float leg, float d) {
  return std::fabs(leg) < std::fabs(d) / 2;
}

// |length| with the sign of the other leg.
float with_sign_of(float length, float sign_from) {
  return std::copysign(std::fabs(length), sign_from);
}

ArcStepResult stage_one(ArcLegs& arc, const std::array<float, 3>& a,
                        std::array<float, 3>& e, int k, float d, float size) {
  const int j = index_of(arc.first_axis);
  float& ek = e[k - 1];
  if (!within_cube(ek + d, size)) return ArcStepResult::done;
  if (j == 0 || j == k) {
    // The first leg grows or shrinks along k.
    arc.first_axis = static_cast<float>(k);
    ek = ek + d;
    arc.first_leg = arc.first_leg + d;
    if (leg_is_back(arc.first_leg, d)) {
      ek = a[k - 1];
      arc.first_axis = 0;
      arc.first_leg = 0;
    }
    return ArcStepResult::done;
  }
  // The second leg starts along k; the longer leg sets the common length.
  const float old_ek = ek;
  arc.stage = 2;
  arc.second_axis = static_cast<float>(k);
  arc.locked_axis = static_cast<float>(6 - j - k);
  ek = ek + d;
  arc.second_leg = arc.second_leg + d;
  bool room;
  if (std::fabs(arc.second_leg) < std::fabs(arc.first_leg)) {
    const float c = with_sign_of(arc.first_leg, arc.second_leg);
    room = within_cube(a[k - 1] + c, size);
    if (room) {
      arc.second_leg = c;
      ek = a[k - 1] + c;
    }
  } else {
    const float c = with_sign_of(arc.second_leg, arc.first_leg);
    room = within_cube(a[j - 1] + c, size);
    if (room) {
      arc.first_leg = c;
      e[j - 1] = a[j - 1] + c;
    }
  }
  if (room) return ArcStepResult::done;
  arc.stage = 1;
  arc.second_axis = 0;
  arc.locked_axis = 0;
  ek = old_ek;
  arc.second_leg = 0;
  return ArcStepResult::refused;
}

// Stage 2: the stepped leg moves, the other follows to the same length.
// `moved` and `follower` are the leg lengths along axes mk and fk.
ArcStepResult stage_two_leg(const std::array<float, 3>& a,
                            std::array<float, 3>& e, int mk, int fk, float d,
                            float size, float& moved, float& follower) {
  float& em = e[mk - 1];
  float& ef = e[fk - 1];
  // Both coordinates are tested with the same signed step, whatever the
  // signs of the legs; the follower is not tested again afterwards.
  if (!within_cube(em + d, size) || !within_cube(ef + d, size))
    return ArcStepResult::done;
  em = em + d;
  moved = moved + d;
  if (leg_is_back(moved, d)) {
    moved = 0;
    em = a[mk - 1];
    if (follower != 0) ef = a[fk - 1];
    return ArcStepResult::abandoned;
  }
  follower = with_sign_of(moved, follower);
  ef = a[fk - 1] + follower;
  return ArcStepResult::done;
}

}  // namespace

ArcStepResult arc_step_rule(ArcLegs& arc, const std::array<float, 3>& a,
                            std::array<float, 3>& e, int k, float d,
                            float size) {
  if (k < 1 || k > 3 || arc.locked_axis == k) return ArcStepResult::done;
  if (arc.stage == 1) return stage_one(arc, a, e, k, d, size);
  if (arc.stage != 2) return ArcStepResult::done;
  const int j = index_of(arc.first_axis);
  const int s = index_of(arc.second_axis);
  if (k == j)
    return stage_two_leg(a, e, j, s, d, size, arc.first_leg, arc.second_leg);
  return stage_two_leg(a, e, s, j, d, size, arc.second_leg, arc.first_leg);
}

void reset_arc_input(State& st) { st.arc = ArcLegs{}; }

void end_arc_input(State& st) {
  reset_arc_input(st);
  st.editor.arc_mode = 0;
  st.editor.cursor_phase = 0;
}

void arc_step(App& app, int axis, float d) {
  State& st = app.st;
  if (st.editor.cursor_phase != 1 || st.arc.stage == 0) return;
  const std::array<float, 3> a{st.marker_x[4], st.marker_y[4], st.marker_z[4]};
  std::array<float, 3> e{st.marker_x[5], st.marker_y[5], st.marker_z[5]};
  const ArcStepResult result =
      arc_step_rule(st.arc, a, e, axis, d, st.editor.work_size);
  st.marker_x[5] = e[0];
  st.marker_y[5] = e[1];
  st.marker_z[5] = e[2];
  if (result == ArcStepResult::refused) {
    sound(app.sys, REFUSAL_TONE);
  } else if (result == ArcStepResult::abandoned) {
    // The end point is back on the start point, which is the cursor again.
    reset_arc_input(st);
    st.editor.arc_mode = 0;
    st.editor.cursor_phase = 0;
    show_drawing_legend(app, 1);
  }
}

void toggle_arc_mode(App& app) {
  State& st = app.st;
  if (st.enabled.arcs != 1 || st.editor.drawing_mode != 1) return;
  if (st.editor.arc_mode != 1 && st.editor.cursor_phase != 0) return;
  if (st.editor.arc_mode == 0) {
    sound(app.sys, ARC_ON_TONES);
    reset_arc_input(st);
    st.editor.arc_mode = 1;
    st.arc.stage = 1;
    // Fixes the start point at the cursor (with its own tone).
    enter_point(app);
  } else {
    sound(app.sys, ARC_OFF_TONE);
    reset_arc_input(st);
    st.editor.arc_mode = 0;
    st.editor.cursor_phase = 0;
    compute_extent(st);
  }
  transform_view(app);
  draw_frame(app);
  show_cursor_readout(app, 1);
  show_drawing_legend(app, index_of(st.editor.cursor_phase) + 1);
}

}  // namespace wv
