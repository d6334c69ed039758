// The straight edges of one drawing entity: LINE, 3DFACE, SOLID, TRACE,
// ARC, CIRCLE, ELLIPSE, LWPOLYLINE and POLYLINE (2D, 3D, polygon and
// polyface meshes). INSERT is expanded by the drawing walker.
#pragma once

#include "dxf2wire/entities/edge_path.h"
#include "dxf2wire/entities/entity.h"

namespace wv {

// Draw the edges of entity, mapped by to_world (its block's placement);
// the number of edges drawn, or -1 when the type is none of the above.
long draw_entity(const Entity& entity, const Affine& to_world, int arc_segments,
                 EdgeOut& out);

// The POLYLINE family (polyline_edges.cpp).
void draw_polyline(const Entity& entity, int arc_segments, EdgePath& path);
void draw_lwpolyline(const Entity& entity, int arc_segments, EdgePath& path);

}  // namespace wv
