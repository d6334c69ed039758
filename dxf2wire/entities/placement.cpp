#include "dxf2wire/entities/placement.h"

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
  // Half extents, which stay finite for any drawing of finite points
  // (1e308 - -1e308 would not); the map is then s * p - s * low, finite
  // as well.
  const Vec3 half = extent.high * 0.5 - extent.low * 0.5;
  const double largest_half = std::max({half.x, half.y, half.z});
  if (size <= 0 || largest_half <= 0) return move;
  const double s = (size * 0.5) / largest_half;
  return Affine::scaling({s, s, s}).then(Affine::translation(extent.low * -s));
}

}  // namespace wv
