// Where the converted drawing lands: --z-up turns a CAD drawing (Z up)
// so that its top view is wireview's plan view and its front view
// wireview's front view (wireview has Y up and Z towards the viewer of
// the front view); --fit moves its smallest corner to the origin and,
// given a size, scales it so that its largest extent is that size.
#pragma once

#include "dxf2wire/entities/affine.h"

namespace wv {

// (x, y, z) -> (x, z, -y).
Affine z_up_turn();

struct Extent {
  Vec3 low{1e308, 1e308, 1e308};
  Vec3 high{-1e308, -1e308, -1e308};
  bool empty() const { return low.x > high.x; }
  void add(Vec3 p);
};

// The map of --fit for a drawing of extent; size 0 only moves.
Affine fit_map(const Extent& extent, double size);

}  // namespace wv
