// The regions of a planar graph: the edges of one plane, each region an
// outer loop with the loops of other pieces of the graph that lie directly
// inside it as holes.
#pragma once

#include <vector>

#include "solid/wire_graph.h"

namespace wv {

struct PlanarRegion {
  std::vector<std::vector<int>> loops;  // vertex ids; [0] outer
  std::vector<int> edges;               // bordering it (not loose ends)
};

// The regions of the given edges, all in the plane of unit normal n. None
// when two of the edges cross: that plane holds no face.
std::vector<PlanarRegion> planar_regions(const WireGraph& g, Vec3 n,
                                         const std::vector<int>& edges);

}  // namespace wv
