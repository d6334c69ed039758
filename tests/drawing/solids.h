// Small solids for the drawing tests.
#pragma once

#include <vector>

#include "drawing/geometry.h"

namespace wv::test {

// The twelve edges of the box 0..w x 0..h x 0..d.
inline std::vector<Segment3d> box_edges(double w, double h, double d) {
  std::vector<Segment3d> s;
  for (double y : {0.0, h})
    for (double z : {0.0, d}) s.push_back({{0, y, z}, {w, y, z}});
  for (double x : {0.0, w})
    for (double z : {0.0, d}) s.push_back({{x, 0, z}, {x, h, z}});
  for (double x : {0.0, w})
    for (double y : {0.0, h}) s.push_back({{x, y, 0}, {x, y, d}});
  return s;
}

}  // namespace wv::test
