#include "dxf2wire/entities/entity_edges.h"

#include <cmath>
#include <string_view>

#include "dxf2wire/entities/curve_chords.h"
#include "dxf2wire/entities/ocs.h"

namespace wv {
namespace {

constexpr double DEGREE = PI / 180;

void draw_line(const Entity& e, EdgePath& path) {
  path.edge(e.point_or(10), e.point_or(11));
}

// Four corners, the fourth the third when missing (a triangle).
void corners(const Entity& e, Vec3 (&p)[4]) {
  for (int i = 0; i < 3; ++i) p[i] = e.point_or(10 + i);
  p[3] = e.find(13) < e.size() ? e.point_or(13) : p[2];
}

void draw_3dface(const Entity& e, EdgePath& path) {
  Vec3 p[4];
  corners(e, p);
  // Bit i of group 70 hides the edge from corner i to the next.
  const int invisible = e.integer_or(70, 0);
  for (int i = 0; i < 4; ++i) {
    if ((invisible & (1 << i)) == 0) path.edge(p[i], p[(i + 1) % 4]);
  }
}

// SOLID and TRACE give their corners in the order 1, 2, 4, 3 of the
// outline.
void draw_solid(const Entity& e, EdgePath& path) {
  Vec3 p[4];
  corners(e, p);
  path.edge(p[0], p[1]);
  path.edge(p[1], p[3]);
  path.edge(p[3], p[2]);
  path.edge(p[2], p[0]);
}

void draw_circle(const Entity& e, int arc_segments, EdgePath& path) {
  draw_arc(path, e.point_or(10), e.number_or(40, 0), 0, 2 * PI, arc_segments);
}

void draw_arc_entity(const Entity& e, int arc_segments, EdgePath& path) {
  const double start = e.number_or(50, 0);
  const double end = e.number_or(51, 0);
  if (start == end) return;
  double span = std::fmod(end - start, 360.0);
  if (span <= 0) span += 360;
  if (span < 1e-9) span = 360;
  draw_arc(path, e.point_or(10), e.number_or(40, 0), start * DEGREE,
           span * DEGREE, arc_segments);
}

void draw_ellipse_entity(const Entity& e, int arc_segments, EdgePath& path) {
  const Vec3 major = e.point_or(11);
  const Vec3 normal = normalized(e.extrusion());
  const Vec3 minor =
      normalized(cross(normal, major)) * (length(major) * e.number_or(40, 1));
  // The parameters are angles: only their place on the turn counts, so a
  // huge value (1e20) is reduced first and the span stays within one turn.
  const double given_start = e.number_or(41, 0);
  const double given_end = e.number_or(42, 2 * PI);
  if (!std::isfinite(given_start) || !std::isfinite(given_end)) return;
  const double start = std::fmod(given_start, 2 * PI);
  double end = std::fmod(given_end, 2 * PI);
  if (end < start) end += 2 * PI;
  double span = end - start;
  if (span < 1e-12 || std::fabs(given_end - given_start) >= 2 * PI - 1e-9) {
    span = 2 * PI;  // a whole ellipse
  }
  draw_ellipse(path, e.point_or(10), major, minor, start, span, arc_segments);
}

}  // namespace

long draw_entity(const Entity& e, const Affine& to_world, int arc_segments,
                 EdgeOut& out) {
  const std::string_view type = e.type;
  if (type == "LINE" || type == "3DFACE" || type == "ELLIPSE") {
    // Their points are world points of the block.
    EdgePath path(to_world, out);
    if (type == "LINE") draw_line(e, path);
    if (type == "3DFACE") draw_3dface(e, path);
    if (type == "ELLIPSE") draw_ellipse_entity(e, arc_segments, path);
    return path.count;
  }
  const bool planar = type == "SOLID" || type == "TRACE" || type == "CIRCLE" ||
                      type == "ARC" || type == "LWPOLYLINE" ||
                      type == "POLYLINE";
  if (!planar) return -1;
  // Points in the object coordinate system of the extrusion direction
  // (a 3D polyline and the meshes ignore it: their points are world
  // points).
  const bool world_points =
      type == "POLYLINE" && (e.integer_or(70, 0) & (8 | 16 | 64)) != 0;
  const Affine to =
      world_points ? to_world : ocs_to_world(e.extrusion()).then(to_world);
  EdgePath path(to, out);
  if (type == "SOLID" || type == "TRACE") draw_solid(e, path);
  if (type == "CIRCLE") draw_circle(e, arc_segments, path);
  if (type == "ARC") draw_arc_entity(e, arc_segments, path);
  if (type == "LWPOLYLINE") draw_lwpolyline(e, arc_segments, path);
  if (type == "POLYLINE") draw_polyline(e, arc_segments, path);
  return path.count;
}

}  // namespace wv
