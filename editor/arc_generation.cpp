#include "editor/arc_generation.h"

#include <cmath>

#include "core/legend.h"
#include "core/model_measures.h"
#include "core/text_of.h"
#include "core/tones.h"
#include "editor/arc_input.h"
#include "editor/cursor_points.h"
#include "view/projection.h"

namespace wv {
namespace {

float coordinate(const Point3& p, int axis) {
  return axis == 1 ? p.x : axis == 2 ? p.y : p.z;
}

void set_coordinate(Point3& p, int axis, float value) {
  (axis == 1 ? p.x : axis == 2 ? p.y : p.z) = value;
}

// The quarter angle from the program's stored PI, not a more exact pi.
constexpr float QUARTER = 2 * PI / 4;

}  // namespace

ArcPlane find_arc_plane(const Point3& s, const Point3& e) {
  if (s.z == e.z) return {1, 2, 3};
  if (s.x == e.x) return {2, 3, 1};
  if (s.y == e.y) return {3, 1, 2};
  return {};
}

int arc_quadrant(const ArcPlane& plane, int first_axis, float first_leg,
                 float second_leg) {
  const bool f_pos = first_leg > 0, f_neg = first_leg < 0;
  const bool s_pos = second_leg > 0, s_neg = second_leg < 0;
  if (first_axis == plane.u) {
    if (f_pos && s_neg) return 0;
    if (f_neg && s_neg) return 1;
    if (f_neg && s_pos) return 2;
    if (f_pos && s_pos) return 3;
  } else if (first_axis == plane.v) {
    if (f_pos && s_neg) return 0;
    if (f_pos && s_pos) return 1;
    if (f_neg && s_pos) return 2;
    if (f_neg && s_neg) return 3;
  }
  return 0;
}

std::vector<Point3> arc_points(const Point3& s, const Point3& e, int first_axis,
                               float first_leg, float second_leg, int n) {
  if (s == e || n < 1) return {};
  const ArcPlane plane = find_arc_plane(s, e);
  if (!plane.found()) return {};
  const int q = arc_quadrant(plane, first_axis, first_leg, second_leg);

  // A lies at angle q·Q, B at (q + 1)·Q.
  const float su = coordinate(s, plane.u), eu = coordinate(e, plane.u);
  const bool s_first = q <= 1 ? su > eu : su < eu;
  const Point3& a = s_first ? s : e;
  const Point3& b = s_first ? e : s;

  // The centre: the corner of the legs' square opposite the corner the
  // legs meet in.
  const bool even = q == 0 || q == 2;
  const float cu = coordinate(even ? b : a, plane.u);
  const float cv = coordinate(even ? a : b, plane.v);
  const float constant = coordinate(a, plane.constant);
  const float r = std::fabs(first_leg);

  std::vector<Point3> points(static_cast<std::size_t>(n) + 1);
  points[0] = a;
  points[n] = b;
  const float step = QUARTER / static_cast<float>(n);
  for (int i = 1; i < n; ++i) {
    const float theta =
        step * static_cast<float>(i) + QUARTER * static_cast<float>(q);
    Point3& p = points[i];
    set_coordinate(p, plane.u, cu + r * std::cos(theta));
    set_coordinate(p, plane.v, cv + r * std::sin(theta));
    set_coordinate(p, plane.constant, constant);
  }
  return points;
}

void add_arc(App& app, int n) {
  State& st = app.st;
  const Point3 s = anchor_point(st), e = end_point(st);
  if (!(s == e)) {
    if (!find_arc_plane(s, e).found()) {
      app.sys.screen.text_locate(2, 2);
      app.sys.screen.text_print_line(text_of(st, TextId::ARC_NOT_IN_A_PLANE));
      app.sys.wait_key_or_time(0);
    } else if (!has_room(st.model, n)) {
      // An arc that does not fit into the model is refused as a whole;
      // the arc input ends as after a finished arc.
      sound(app.sys, REFUSAL_TONE);
      set_anchor_point(st, e);
    } else {
      const std::vector<Point3> points =
          arc_points(s, e, index_of(st.arc.first_axis), st.arc.first_leg,
                     st.arc.second_leg, n);
      for (int i = 0; i < n; ++i)
        append_segment(st.model, points[i], points[i + 1]);
      transform_view(app);
      draw_frame_with(app, st.view.zoom, 0, 0, 0);
      set_anchor_point(st, e);
      recompute_centre(st);
    }
  }
  st.editor.arc_mode = 0;
  reset_arc_input(st);
  show_drawing_legend(app, 1);
}

}  // namespace wv
