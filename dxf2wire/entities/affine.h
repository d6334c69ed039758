// Points and affine maps in double precision: the geometry of a drawing is
// worked out in double and rounded to the float of the model file last.
#pragma once

#include <cmath>

#include "model/vec3.h"

namespace wv {

// a scaled to length 1; a itself when it has no length. The vector is
// brought near length 1 first, so a huge one (1e300, 1e300, 1e300) does
// not overflow on its way.
inline Vec3 normalized(Vec3 a) {
  const double largest =
      std::fmax(std::fabs(a.x), std::fmax(std::fabs(a.y), std::fabs(a.z)));
  if (!(largest > 0) || !std::isfinite(largest)) return a;
  const Vec3 b = a * (1 / largest);
  return b * (1 / length(b));
}

// p' = columns x, y, z scaled by p's coordinates, plus origin.
struct Affine {
  Vec3 ax{1, 0, 0}, ay{0, 1, 0}, az{0, 0, 1}, origin{0, 0, 0};

  Vec3 apply(Vec3 p) const {
    return {ax.x * p.x + ay.x * p.y + az.x * p.z + origin.x,
            ax.y * p.x + ay.y * p.y + az.y * p.z + origin.y,
            ax.z * p.x + ay.z * p.y + az.z * p.z + origin.z};
  }
  Vec3 apply_direction(Vec3 d) const {
    return {ax.x * d.x + ay.x * d.y + az.x * d.z,
            ax.y * d.x + ay.y * d.y + az.y * d.z,
            ax.z * d.x + ay.z * d.y + az.z * d.z};
  }
  // This map followed by outer: outer.apply(apply(p)).
  Affine then(const Affine& outer) const {
    return {outer.apply_direction(ax), outer.apply_direction(ay),
            outer.apply_direction(az), outer.apply(origin)};
  }

  static Affine translation(Vec3 d) {
    return {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, d};
  }
  static Affine scaling(Vec3 s) {
    return {{s.x, 0, 0}, {0, s.y, 0}, {0, 0, s.z}, {0, 0, 0}};
  }
  static Affine rotation_z(double radians) {
    const double c = std::cos(radians), s = std::sin(radians);
    return {{c, s, 0}, {-s, c, 0}, {0, 0, 1}, {0, 0, 0}};
  }
};

}  // namespace wv
