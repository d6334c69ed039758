#include "editor/line_entry.h"

#include "core/legend.h"
#include "core/model_measures.h"
#include "core/tones.h"
#include "editor/arc_generation.h"
#include "editor/cursor_points.h"
#include "editor/segment_list.h"
#include "view/projection.h"

namespace wv {
namespace {

void redraw(App& app) {
  transform_view(app);
  draw_frame(app);
}

// RETURN without SHIFT: the segment from the start point to the end point
// is appended unless it is stored already (either way round) or has no
// length. A full model refuses it with the refusal tone, so nothing is
// ever written past the tables.
void store_segment(App& app, const Point3& a, const Point3& e) {
  State& st = app.st;
  if (find_segment(st.model, a.x, a.y, a.z, e.x, e.y, e.z) != 0) return;
  if (a == e || st.editor.arc_mode != 0) return;
  if (!has_room(st.model, 1)) {
    sound(app.sys, REFUSAL_TONE);
    return;
  }
  append_segment(st.model, a, e);
}

// SHIFT+RETURN: the first segment between the two points is taken out and
// the list closes up. With the start point equal to the end point this is
// a zero-length segment at that point (from a model file); it is removed
// completely, count included, so no stale copy stays in the list.
void erase_segment(App& app, const Point3& a, const Point3& e) {
  WireModel& model = app.st.model;
  const int k = find_segment(model, a.x, a.y, a.z, e.x, e.y, e.z);
  if (k != 0) remove_segment(model, k);
}

// The last segment is cut off; the cursor goes to the end of the new last
// segment, or to the origin when none is left.
void cut_and_follow(State& st) {
  drop_last_segment(st.model);
  const int n = stored_segments(st.model);
  if (n > 0) {
    set_anchor_point(st, model_point(st.model, 2 * n));
  } else {
    set_anchor_point(st, {});
    set_end_point(st, {});
  }
}

}  // namespace

int find_segment(const WireModel& model, float ax, float ay, float az, float bx,
                 float by, float bz) {
  const Point3 a{ax, ay, az}, b{bx, by, bz};
  const int n = stored_segments(model);
  for (int k = 1; k <= n; ++k) {
    const Point3 first = model_point(model, 2 * k - 1);
    const Point3 second = model_point(model, 2 * k);
    if ((first == a && second == b) || (first == b && second == a)) return k;
  }
  return 0;
}

void enter_point(App& app) {
  State& st = app.st;
  if (st.editor.drawing_mode != 1) return;
  sound(app.sys, POINT_TONE);
  if (st.editor.cursor_phase == 0) {
    show_drawing_legend(app, 2);
    st.editor.cursor_phase = 1;
    set_end_point(st, anchor_point(st));
    redraw(app);
    if (st.editor.arc_mode == 1) st.arc.stage = 1;
    return;
  }
  // An arc without its second leg: the RETURN only sounded its tone.
  if (st.editor.arc_mode == 1 && st.arc.stage < 2) return;
  show_drawing_legend(app, 1);
  const Point3 a = anchor_point(st), e = end_point(st);
  if (shift_held(app) == 1)
    erase_segment(app, a, e);
  else
    store_segment(app, a, e);
  if (st.editor.arc_mode == 1 && st.arc.stage >= 2) add_arc(app, ARC_SEGMENTS);
  st.editor.cursor_phase = 0;
  if (st.editor.arc_mode == 0) set_anchor_point(st, end_point(st));
  recompute_centre(st);
  redraw(app);
}

void cut_last_segment(App& app) {
  State& st = app.st;
  if (st.arc.stage != 0 || st.editor.drawing_mode != 1) return;
  sound(app.sys, HIGHLIGHT_TONE);
  show_drawing_legend(app, 1);
  const int n = stored_segments(st.model);
  if (st.editor.cursor_phase == 0) {
    cut_and_follow(st);
  } else {
    // Right after the start point was fixed the cut takes the last segment
    // away; once the cursor has moved it only drops the pending segment.
    if (n > 0 && end_point(st) == anchor_point(st))
      cut_and_follow(st);
    else
      set_end_point(st, anchor_point(st));
    st.editor.cursor_phase = 0;
  }
  recompute_centre(st);
  redraw(app);
  show_cursor_readout(app, 1);
}

}  // namespace wv
