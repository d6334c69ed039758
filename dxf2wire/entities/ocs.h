// The object coordinate system of a 2D entity: its extrusion direction
// (groups 210/220/230) gives the world directions of the entity's X, Y
// and Z axes by DXF's arbitrary axis algorithm.
#pragma once

#include "dxf2wire/entities/affine.h"

namespace wv {

// The map from the OCS of extrusion to world coordinates; the identity for
// (0, 0, 1) and for an extrusion without length.
Affine ocs_to_world(Vec3 extrusion);

}  // namespace wv
