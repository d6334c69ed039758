#include "sample_models.h"

#include <cmath>
#include <memory>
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

bool on_circle(const std::vector<Point3>& points, const Point3& centre,
               float r) {
  for (const Point3& p : points)
    if (std::fabs(distance(p, centre) - r) > 0.01f * r) return false;
  return true;
}

struct Profile2 {
  float u, v;
};

class Builder {
 public:
  void line(Point3 a, Point3 b) { append_segment(model_, a, b); }

  // A prism: the closed profile in the XZ plane at y = 0 and at y = depth,
  // and an edge along Y at every corner.
  void prism_xz(const std::vector<Profile2>& profile, float depth) {
    for (std::size_t i = 0; i < profile.size(); ++i) {
      const Profile2& a = profile[i];
      const Profile2& b = profile[(i + 1) % profile.size()];
      line({a.u, 0, a.v}, {b.u, 0, b.v});
      line({a.u, depth, a.v}, {b.u, depth, b.v});
      line({a.u, 0, a.v}, {a.u, depth, a.v});
    }
  }

  // The same with the profile in the XY plane, extruded along Z.
  void prism_xy(const std::vector<Profile2>& profile, float height) {
    for (std::size_t i = 0; i < profile.size(); ++i) {
      const Profile2& a = profile[i];
      const Profile2& b = profile[(i + 1) % profile.size()];
      line({a.u, a.v, 0}, {b.u, b.v, 0});
      line({a.u, a.v, height}, {b.u, b.v, height});
      line({a.u, a.v, 0}, {a.u, a.v, height});
    }
  }

  // The quarter circle about centre from s to e as the editor draws it:
  // of the legs the editor can be given (either axis first, either sign),
  // the ones whose points keep their distance from the centre.
  void arc(Point3 centre, Point3 s, Point3 e) {
    const float r = distance(centre, s);
    for (int first_axis = 1; first_axis <= 3; ++first_axis) {
      for (float first_sign : {1.0f, -1.0f}) {
        for (float second_sign : {1.0f, -1.0f}) {
          const std::vector<Point3> points = arc_points(
              s, e, first_axis, first_sign * r, second_sign * r, ARC_SEGMENTS);
          if (points.empty() || !on_circle(points, centre, r)) continue;
          for (std::size_t i = 0; i + 1 < points.size(); ++i)
            line(points[i], points[i + 1]);
          return;
        }
      }
    }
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

WireModel block() {
  Builder b;
  b.prism_xz({{0, 0}, {80, 0}, {80, 40}, {0, 40}}, 60);
  return b.done();
}

WireModel l_block() {
  Builder b;
  b.prism_xz({{0, 0}, {80, 0}, {80, 20}, {20, 20}, {20, 60}, {0, 60}}, 40);
  return b.done();
}

WireModel steps() {
  Builder b;
  b.prism_xz({{0, 0},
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
  b.prism_xz({{0, 0}, {80, 0}, {0, 40}}, 60);
  return b.done();
}

WireModel notched_block() {
  Builder b;
  b.prism_xz({{0, 0},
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
  b.prism_xz({{0, 0},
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

WireModel cross() {
  Builder b;
  b.prism_xy({{20, 0},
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

// A block whose top front edge is cut off: one inclined face.
WireModel chamfered_block() {
  Builder b;
  b.prism_xz({{0, 0}, {80, 0}, {80, 20}, {40, 60}, {0, 60}}, 40);
  return b.done();
}

// A trapezoid prism: two inclined faces.
WireModel trapezoid() {
  Builder b;
  b.prism_xz({{0, 0}, {80, 0}, {60, 40}, {20, 40}}, 60);
  return b.done();
}

WireModel house() {
  Builder b;
  b.prism_xz({{0, 0}, {80, 0}, {80, 40}, {40, 80}, {0, 40}}, 60);
  return b.done();
}

WireModel pyramid() {
  Builder b;
  const Point3 base[4] = {{0, 0, 0}, {80, 0, 0}, {80, 80, 0}, {0, 80, 0}};
  const Point3 apex{40, 40, 60};
  for (int i = 0; i < 4; ++i) {
    b.line(base[i], base[(i + 1) % 4]);
    b.line(base[i], apex);
  }
  return b.done();
}

// A plate with a square hole through it.
WireModel plate_with_hole() {
  Builder b;
  b.prism_xy({{0, 0}, {80, 0}, {80, 80}, {0, 80}}, 20);
  b.prism_xy({{20, 20}, {60, 20}, {60, 60}, {20, 60}}, 20);
  return b.done();
}

// A half cylinder lying along Y: a semicircle of radius 40 on each end.
WireModel half_cylinder() {
  Builder b;
  for (float y : {0.0f, 60.0f}) {
    b.line({0, y, 0}, {80, y, 0});
    b.arc({40, y, 0}, {80, y, 0}, {40, y, 40});
    b.arc({40, y, 0}, {40, y, 40}, {0, y, 0});
  }
  b.line({0, 0, 0}, {0, 60, 0});
  b.line({80, 0, 0}, {80, 60, 0});
  b.line({40, 0, 40}, {40, 60, 40});  // the top line of the curved face
  return b.done();
}

// A standing cylinder: a circle of radius 40 at the bottom and the top,
// four lines on its side.
WireModel cylinder() {
  Builder b;
  for (float z : {0.0f, 60.0f}) {
    const Point3 centre{40, 40, z};
    b.arc(centre, {80, 40, z}, {40, 80, z});
    b.arc(centre, {40, 80, z}, {0, 40, z});
    b.arc(centre, {0, 40, z}, {40, 0, z});
    b.arc(centre, {40, 0, z}, {80, 40, z});
  }
  for (Point3 p : {Point3{80, 40, 0}, Point3{40, 80, 0}, Point3{0, 40, 0},
                   Point3{40, 0, 0}})
    b.line(p, {p.x, p.y, 60});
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
