#include "sample_models.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>

#include "core/model_measures.h"
#include "editor/arc_generation.h"
#include "editor/segment_list.h"

namespace wv {
namespace {

// Segments per quarter circle, as the editor's arcs have them.
constexpr int ARC_SEGMENTS = 5;

float distance(const Point3& a, const Point3& b) {
  return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

Point3 minus(const Point3& a, const Point3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

float dot(const Point3& a, const Point3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The axis (1 = X, 2 = Y, 3 = Z) along which d points and its component;
// 0 when d does not lie along one axis.
int axis_of(const Point3& d, float& along) {
  const float c[3] = {d.x, d.y, d.z};
  int axis = 0;
  for (int i = 0; i < 3; ++i) {
    if (c[i] == 0) continue;
    if (axis != 0) return 0;
    axis = i + 1;
    along = c[i];
  }
  return axis;
}

// How far an arc point may lie off its circle or outside its quarter (mm):
// the editor computes the inner points in single precision.
constexpr float ARC_TOLERANCE = 0.01f;

// True when the points run from one end of the quarter about centre from s
// to e to the other, every one on the circle and inside that quarter, and
// the middle of the polygon lies on the quarter's middle direction.
bool is_quarter(const std::vector<Point3>& points, const Point3& centre,
                const Point3& s, const Point3& e) {
  if (points.size() != std::size_t{ARC_SEGMENTS} + 1) return false;
  const bool forward = points.front() == s && points.back() == e;
  const bool backward = points.front() == e && points.back() == s;
  if (!forward && !backward) return false;
  const Point3 to_s = minus(s, centre);
  const Point3 to_e = minus(e, centre);
  const float r = distance(s, centre);
  for (const Point3& p : points) {
    const Point3 d = minus(p, centre);
    if (std::fabs(distance(p, centre) - r) > ARC_TOLERANCE) return false;
    if (dot(d, to_s) < -ARC_TOLERANCE * r || dot(d, to_e) < -ARC_TOLERANCE * r)
      return false;
  }
  // The middle of the polygon: half-way between its two middle points when
  // the count of segments is odd, on the bisector of the quarter.
  const Point3& a = points[ARC_SEGMENTS / 2];
  const Point3& b = points[(ARC_SEGMENTS + 1) / 2];
  const Point3 mid{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
  const Point3 bisector{to_s.x + to_e.x, to_s.y + to_e.y, to_s.z + to_e.z};
  const Point3 d = minus(mid, centre);
  const float cross_len = std::hypot(d.y * bisector.z - d.z * bisector.y,
                                     d.z * bisector.x - d.x * bisector.z,
                                     d.x * bisector.y - d.y * bisector.x);
  return dot(d, bisector) > 0 &&
         cross_len <= ARC_TOLERANCE * r * distance(bisector, Point3{});
}

struct Profile2 {
  float u, v;
};

// A fault in the lesson models themselves: the generator stops.
[[noreturn]] void bad_model(const char* what) { throw std::logic_error(what); }

class Builder {
 public:
  void line(Point3 a, Point3 b) { append_segment(model_, a, b); }

  // A prism standing in the front view: the closed profile (x, y) in the
  // plane z = 0 and z = depth, and an edge along Z at every corner.
  void prism_front(const std::vector<Profile2>& profile, float depth) {
    for (std::size_t i = 0; i < profile.size(); ++i) {
      const Profile2& a = profile[i];
      const Profile2& b = profile[(i + 1) % profile.size()];
      line({a.u, a.v, 0}, {b.u, b.v, 0});
      line({a.u, a.v, depth}, {b.u, b.v, depth});
      line({a.u, a.v, 0}, {a.u, a.v, depth});
    }
  }

  // A prism standing on its plan: the closed profile (x, z) at y = 0 and at
  // y = height, and an edge along Y (upwards) at every corner.
  void prism_plan(const std::vector<Profile2>& profile, float height) {
    for (std::size_t i = 0; i < profile.size(); ++i) {
      const Profile2& a = profile[i];
      const Profile2& b = profile[(i + 1) % profile.size()];
      line({a.u, 0, a.v}, {b.u, 0, b.v});
      line({a.u, height, a.v}, {b.u, height, b.v});
      line({a.u, 0, a.v}, {a.u, height, a.v});
    }
  }

  // The quarter circle about centre from s to e, entered as in the drawing
  // mode: R at s, the first leg from s along the direction of e - centre,
  // the second leg along centre - s (the square on the legs has its corner
  // opposite the centre). The points the editor's generator gives are
  // checked to be that quarter.
  void arc(Point3 centre, Point3 s, Point3 e) {
    float first_leg = 0, second_leg = 0;
    const int first_axis = axis_of(minus(e, centre), first_leg);
    const int second_axis = axis_of(minus(centre, s), second_leg);
    if (first_axis == 0 || second_axis == 0 || first_axis == second_axis ||
        std::fabs(first_leg) != std::fabs(second_leg))
      bad_model("an arc that is not a quarter circle in a coordinate plane");
    const std::vector<Point3> points =
        arc_points(s, e, first_axis, first_leg, second_leg, ARC_SEGMENTS);
    if (!is_quarter(points, centre, s, e))
      bad_model("an arc that is not the intended quarter");
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
      line(points[i], points[i + 1]);
  }

  // The model with its centre as the editor sets it.
  WireModel done() {
    auto st = std::make_unique<State>();
    st->model = model_;
    recompute_centre(*st);
    return st->model;
  }

 private:
  WireModel model_;
};

// Every solid below stands in the program's axes: Y is up, the front view
// shows X across and Y up, the plan view looks down Y, Z is the depth.

WireModel block() {
  Builder b;
  b.prism_front({{0, 0}, {80, 0}, {80, 40}, {0, 40}}, 60);
  return b.done();
}

WireModel l_block() {
  Builder b;
  b.prism_front({{0, 0}, {80, 0}, {80, 20}, {20, 20}, {20, 60}, {0, 60}}, 40);
  return b.done();
}

WireModel steps() {
  Builder b;
  b.prism_front({{0, 0},
                 {60, 0},
                 {60, 20},
                 {40, 20},
                 {40, 40},
                 {20, 40},
                 {20, 60},
                 {0, 60}},
                60);
  return b.done();
}

WireModel wedge() {
  Builder b;
  b.prism_front({{0, 0}, {80, 0}, {0, 40}}, 60);
  return b.done();
}

WireModel notched_block() {
  Builder b;
  b.prism_front({{0, 0},
                 {80, 0},
                 {80, 40},
                 {60, 40},
                 {60, 20},
                 {20, 20},
                 {20, 40},
                 {0, 40}},
                40);
  return b.done();
}

WireModel u_block() {
  Builder b;
  b.prism_front({{0, 0},
                 {80, 0},
                 {80, 60},
                 {60, 60},
                 {60, 20},
                 {20, 20},
                 {20, 60},
                 {0, 60}},
                40);
  return b.done();
}

// A flat cross 20 mm high: the cross is its plan view.
WireModel cross() {
  Builder b;
  b.prism_plan({{20, 0},
                {40, 0},
                {40, 20},
                {60, 20},
                {60, 40},
                {40, 40},
                {40, 60},
                {20, 60},
                {20, 40},
                {0, 40},
                {0, 20},
                {20, 20}},
               20);
  return b.done();
}

// A block whose upper right edge is cut off: one inclined face.
WireModel chamfered_block() {
  Builder b;
  b.prism_front({{0, 0}, {80, 0}, {80, 20}, {40, 60}, {0, 60}}, 40);
  return b.done();
}

// A trapezoid prism: two inclined faces.
WireModel trapezoid() {
  Builder b;
  b.prism_front({{0, 0}, {80, 0}, {60, 40}, {20, 40}}, 60);
  return b.done();
}

// A house: walls 40 mm high, the roof's ridge at 80 mm; the pentagon is its
// front view.
WireModel house() {
  Builder b;
  b.prism_front({{0, 0}, {80, 0}, {80, 40}, {40, 80}, {0, 40}}, 60);
  return b.done();
}

// A square pyramid standing on its base (y = 0), the apex 60 mm above the
// base's middle.
WireModel pyramid() {
  Builder b;
  const Point3 base[4] = {{0, 0, 0}, {80, 0, 0}, {80, 0, 80}, {0, 0, 80}};
  const Point3 apex{40, 60, 40};
  for (int i = 0; i < 4; ++i) {
    b.line(base[i], base[(i + 1) % 4]);
    b.line(base[i], apex);
  }
  return b.done();
}

// A plate lying flat with a square hole through it, seen in the plan view.
WireModel plate_with_hole() {
  Builder b;
  b.prism_plan({{0, 0}, {80, 0}, {80, 80}, {0, 80}}, 20);
  b.prism_plan({{20, 20}, {60, 20}, {60, 60}, {20, 60}}, 20);
  return b.done();
}

// A half cylinder lying on its flat face, its axis along Z: a semicircle of
// radius 40 at the front and at the back (the front view), the flat face on
// y = 0 and the top line of the curved face.
WireModel half_cylinder() {
  Builder b;
  for (float z : {0.0f, 60.0f}) {
    const Point3 centre{40, 0, z};
    b.line({0, 0, z}, {80, 0, z});
    b.arc(centre, {80, 0, z}, {40, 40, z});
    b.arc(centre, {40, 40, z}, {0, 0, z});
  }
  b.line({0, 0, 0}, {0, 0, 60});
  b.line({80, 0, 0}, {80, 0, 60});
  b.line({40, 40, 0}, {40, 40, 60});  // the top line of the curved face
  return b.done();
}

// A standing cylinder: a circle of radius 40 at the bottom (y = 0) and the
// top (y = 60), four vertical lines on its side.
WireModel cylinder() {
  Builder b;
  for (float y : {0.0f, 60.0f}) {
    const Point3 centre{40, y, 40};
    b.arc(centre, {80, y, 40}, {40, y, 80});
    b.arc(centre, {40, y, 80}, {0, y, 40});
    b.arc(centre, {0, y, 40}, {40, y, 0});
    b.arc(centre, {40, y, 0}, {80, y, 40});
  }
  for (Point3 p : {Point3{80, 0, 40}, Point3{40, 0, 80}, Point3{0, 0, 40},
                   Point3{40, 0, 0}})
    b.line(p, {p.x, 60, p.z});
  return b.done();
}

}  // namespace

std::vector<SampleModel> sample_models() {
  return {
      {"ﾊｺ", block()},
      {"ｴﾙｶﾞﾀ", l_block()},
      {"ｶｲﾀﾞﾝ", steps()},
      {"ｸｻﾋﾞ", wedge()},
      {"ﾐｿﾞ", notched_block()},
      {"ｺﾉｼﾞ", u_block()},
      {"ｼﾞｭｳｼﾞ", cross()},
      {"ﾅﾅﾒ", chamfered_block()},
      {"ﾀﾞｲｹｲ", trapezoid()},
      {"ｲｴ", house()},
      {"ﾋﾟﾗﾐｯﾄﾞ", pyramid()},
      {"ｱﾅｱｷ", plate_with_hole()},
      {"ﾊﾝｴﾝﾁｭｳ", half_cylinder()},
      {"ｴﾝﾁｭｳ", cylinder()},
      {"白紙", WireModel{}},
  };
}

}  // namespace wv
