#include "solid/circle_axes.h"

#include <algorithm>
#include <cmath>

namespace wv {
namespace {

// Centres and radii agree to this (mm), normals to this (1 - cosine).
constexpr double CENTRE_TOLERANCE = 10 * SOLID_TOLERANCE;
constexpr double PARALLEL = 1e-6;

struct Circle {
  Vec3 centre, normal;
  double radius = 0, sweep_deg = 0;
  std::vector<Vec3> rim;
};

bool parallel(Vec3 a, Vec3 b) { return std::abs(dot(a, b)) > 1 - PARALLEL; }

}  // namespace

std::vector<CircleAxis> circle_axes(const WireGraph& graph) {
  std::vector<Circle> circles;
  for (const ArcChain& arc : graph.arcs) {
    auto same = [&](const Circle& c) {
      return length(c.centre - arc.centre) < CENTRE_TOLERANCE &&
             std::abs(c.radius - arc.radius) < CENTRE_TOLERANCE &&
             parallel(c.normal, arc.normal);
    };
    auto it = std::find_if(circles.begin(), circles.end(), same);
    if (it == circles.end()) {
      circles.push_back({arc.centre, arc.normal, arc.radius, 0, {}});
      it = circles.end() - 1;
    }
    it->sweep_deg += arc.sweep_deg;
    for (int v : arc.vertices) it->rim.push_back(graph.vertices[v]);
  }
  std::erase_if(circles,
                [](const Circle& c) { return c.sweep_deg < HALF_CIRCLE_DEG; });

  std::vector<CircleAxis> axes;
  for (const Circle& c : circles) {
    auto on_axis = [&](const CircleAxis& a) {
      if (!parallel(a.direction, c.normal)) return false;
      const Vec3 off = c.centre - a.from;
      return length(off - dot(off, a.direction) * a.direction) <
             CENTRE_TOLERANCE;
    };
    auto it = std::find_if(axes.begin(), axes.end(), on_axis);
    if (it == axes.end()) {
      axes.push_back({c.centre, c.centre, c.normal, c.radius, c.rim});
      continue;
    }
    it->rim.insert(it->rim.end(), c.rim.begin(), c.rim.end());
    // Keep the ends the farthest apart along the axis.
    const double t = dot(c.centre - it->from, it->direction);
    const double end = dot(it->to - it->from, it->direction);
    if (t < 0) it->from = c.centre;
    if (t > end) it->to = c.centre;
    it->radius = std::max(it->radius, c.radius);
  }
  return axes;
}

}  // namespace wv
