#include "dxf2wire/entities/ocs.h"

#include <cmath>

namespace wv {

Affine ocs_to_world(Vec3 extrusion) {
  if (length(extrusion) == 0) return {};
  const Vec3 az = normalized(extrusion);
  if (az.x == 0 && az.y == 0 && az.z > 0) return {};
  // Near the world Z axis the OCS X axis is world Y x Az, elsewhere
  // world Z x Az.
  constexpr double NEAR_Z = 1.0 / 64;
  const Vec3 ax = std::fabs(az.x) < NEAR_Z && std::fabs(az.y) < NEAR_Z
                      ? normalized(cross({0, 1, 0}, az))
                      : normalized(cross({0, 0, 1}, az));
  const Vec3 ay = normalized(cross(az, ax));
  return {ax, ay, az, {0, 0, 0}};
}

}  // namespace wv
