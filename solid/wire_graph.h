// A wireframe as a graph: the segments' ends merged into vertices, every
// segment split at the vertices lying on it, copies dropped. Where two
// parallel arcs of chords are joined at their ends by straight edges (a
// cylinder, a rounded edge), the surface between them gets unseen joining
// edges at the inner vertices, so that its facets become planar loops.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "solid/vec3.h"

namespace wv {

// Points closer than this (mm) are one vertex; a point this close to a
// plane lies in it. The model's points are floats of a few hundred mm.
inline constexpr double SOLID_TOLERANCE = 1e-3;

struct WireEdge {
  int a = 0, b = 0;
  bool unseen = false;  // a joining edge between arcs, not in the wireframe
  int segment = -1;     // the first segment (0-based) it is part of
};

// A chain of chords: the vertices from one end to the other (the first
// and last are ends or branch points, the others have two edges).
// Chords that turn by no more than MAX_ARC_TURN_DEG at a vertex, all on one
// circle.
struct ArcChain {
  std::vector<int> vertices;
  Vec3 centre, normal;  // of the circle
  double radius = 0;
  double sweep_deg = 0;  // the angle the chain turns through
};

inline constexpr double MAX_ARC_TURN_DEG = 40;

struct WireGraph {
  std::vector<Vec3> vertices;
  std::vector<WireEdge> edges;
  std::vector<std::vector<int>> incident;  // edge ids per vertex
  std::vector<ArcChain> arcs;              // chains that turn at every vertex

  int edge_between(int a, int b) const;  // -1 when there is none
  Vec3 direction(int edge) const {
    return vertices[edges[edge].b] - vertices[edges[edge].a];
  }

  std::unordered_map<std::uint64_t, int> edge_index;
};

WireGraph build_wire_graph(const std::vector<Seg3>& segments);

}  // namespace wv
