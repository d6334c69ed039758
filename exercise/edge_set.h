// The edges of a wireframe as a set: the order the segments were drawn in,
// their direction and how an edge was split do not count. Zero-length
// segments are dropped and collinear segments that overlap or touch are
// merged into one edge.
#pragma once

#include <vector>

#include "model/wire_model.h"

namespace wv {

// Every coordinate of two points that are the same lies within this many
// millimetres (arcs are stored as computed segments, so exact equality is
// too strict).
constexpr float EDGE_TOLERANCE_MM = 0.01f;

struct EdgePoint {
  float x = 0, y = 0, z = 0;
};

struct Edge {
  EdgePoint a, b;
};

// The segments 1..segment_count of the model as edges.
std::vector<Edge> edges_of(const WireModel& model);

// Whether two points agree within the tolerance on every coordinate.
bool same_point(const EdgePoint& p, const EdgePoint& q);

// The canonical edge set: zero-length segments dropped, then on every line
// the collinear segments that overlap or touch merged into one edge whose
// ends are the outermost end points. The result is in no particular order.
std::vector<Edge> canonical_edges(const std::vector<Edge>& segments);

// The smallest corner of the edges' bounding box; (0, 0, 0) when empty.
EdgePoint smallest_corner(const std::vector<Edge>& edges);

}  // namespace wv
