// The axes of the circles of a wireframe: arcs of chords on one circle
// that together turn through half a circle or more, and the circles of
// one cylinder (parallel, their centres on the line of their normal) as
// one axis from the first centre to the last.
#pragma once

#include <vector>

#include "solid/wire_graph.h"

namespace wv {

struct CircleAxis {
  Vec3 from, to;          // the first and last centre (the same for one)
  Vec3 direction;         // unit, the circles' normal
  double radius = 0;      // the largest circle's
  std::vector<Vec3> rim;  // the circles' points (a half circle's only half)
};

// Arcs together turning through at least this are a half or full circle.
inline constexpr double HALF_CIRCLE_DEG = 179;

std::vector<CircleAxis> circle_axes(const WireGraph& graph);

}  // namespace wv
