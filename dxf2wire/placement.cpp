#include "dxf2wire/placement.h"

#include <algorithm>

namespace wv {

Affine z_up_turn() { return {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {0, 0, 0}}; }

void Extent::add(Vec3 p) {
  low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
  high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
}

Affine fit_map(const Extent& extent, double size) {
  if (extent.empty()) return {};
  const Affine move = Affine::translation(extent.low * -1);
  const Vec3 d = extent.high - extent.low;
  const double largest = std::max({d.x, d.y, d.z});
  if (size <= 0 || largest <= 0) return move;
  return move.then(
      Affine::scaling({size / largest, size / largest, size / largest}));
}

}  // namespace wv
