// LWPOLYLINE and POLYLINE: 2D polylines with bulges (in the object
// coordinate system), 3D polylines, polygon meshes (M x N vertices, each
// edge once) and polyface meshes (faces of up to four vertex numbers; a
// negative number hides the edge that starts at that vertex).
#include <cstdlib>
#include <vector>

#include "dxf2wire/entities/curve_chords.h"
#include "dxf2wire/entities/entity_edges.h"

namespace wv {
namespace {

constexpr int CLOSED = 1;
constexpr int POLYLINE_3D = 8;
constexpr int POLYGON_MESH = 16;
constexpr int MESH_CLOSED_N = 32;
constexpr int POLYFACE = 64;

constexpr int VERTEX_FRAME_POINT = 16;  // control point of a spline frame
constexpr int VERTEX_MESH = 64;
constexpr int VERTEX_FACE = 128;

struct Vertex {
  Vec3 point;
  double bulge = 0;
};

void draw_vertices(const std::vector<Vertex>& v, bool closed, int arc_segments,
                   EdgePath& path) {
  if (v.size() < 2) return;
  path.move_to(v[0].point);
  for (std::size_t i = 1; i < v.size() && !path.stopped(); ++i) {
    draw_bulge(path, v[i - 1].point, v[i].point, v[i - 1].bulge, arc_segments);
  }
  if (closed) {
    draw_bulge(path, v.back().point, v[0].point, v.back().bulge, arc_segments);
  }
}

void draw_polygon_mesh(const Entity& e, const std::vector<Vec3>& points,
                       EdgePath& path) {
  const int flags = e.integer_or(70, 0);
  const long m = e.integer_or(71, 0);
  const long n = e.integer_or(72, 0);
  if (m <= 0 || n <= 0 || static_cast<std::size_t>(m * n) > points.size()) {
    return;
  }
  auto at = [&](long i, long j) { return points[i * n + j]; };
  const bool closed_m = (flags & CLOSED) != 0;
  const bool closed_n = (flags & MESH_CLOSED_N) != 0;
  for (long i = 0; i < m && !path.stopped(); ++i) {
    for (long j = 0; j < n; ++j) {
      if (j + 1 < n || (closed_n && n > 2))
        path.edge(at(i, j), at(i, (j + 1) % n));
      if (i + 1 < m || (closed_m && m > 2))
        path.edge(at(i, j), at((i + 1) % m, j));
    }
  }
}

void draw_polyface(const Entity& e, EdgePath& path) {
  std::vector<Vec3> points;
  for (const Entity& v : e.children) {
    const int flags = v.integer_or(70, 0);
    if ((flags & VERTEX_FACE) != 0 && (flags & VERTEX_MESH) != 0) {
      points.push_back(v.point_or(10));
    }
  }
  for (const Entity& v : e.children) {
    if (path.stopped()) return;
    const int flags = v.integer_or(70, 0);
    if ((flags & VERTEX_FACE) == 0 || (flags & VERTEX_MESH) != 0) continue;
    int index[4];
    int corners = 0;
    for (int c = 71; c <= 74; ++c) {
      const int k = v.integer_or(c, 0);
      if (k == 0) break;
      index[corners++] = k;
    }
    for (int i = 0; i < corners; ++i) {
      const int from = index[i];
      const int to = std::abs(index[(i + 1) % corners]);
      if (from < 0) continue;  // an invisible edge
      if (from > static_cast<int>(points.size()) ||
          to > static_cast<int>(points.size()) || from == to) {
        continue;
      }
      path.edge(points[from - 1], points[to - 1]);
    }
  }
}

}  // namespace

void draw_lwpolyline(const Entity& e, int arc_segments, EdgePath& path) {
  const double elevation = e.number_or(38, 0);
  std::vector<Vertex> vertices;
  for (std::size_t i = 0; i < e.size(); ++i) {
    switch (e.code(i)) {
      case 10:
        vertices.push_back({{e.number(i), 0, elevation}, 0});
        break;
      case 20:
        if (!vertices.empty()) vertices.back().point.y = e.number(i);
        break;
      case 42:
        if (!vertices.empty()) vertices.back().bulge = e.number(i);
        break;
      default:
        break;
    }
  }
  draw_vertices(vertices, (e.integer_or(70, 0) & CLOSED) != 0, arc_segments,
                path);
}

void draw_polyline(const Entity& e, int arc_segments, EdgePath& path) {
  const int flags = e.integer_or(70, 0);
  if ((flags & POLYFACE) != 0) {
    draw_polyface(e, path);
    return;
  }
  if ((flags & POLYGON_MESH) != 0) {
    std::vector<Vec3> points;
    for (const Entity& v : e.children) points.push_back(v.point_or(10));
    draw_polygon_mesh(e, points, path);
    return;
  }
  const bool is_3d = (flags & POLYLINE_3D) != 0;
  const double elevation = e.point_or(10).z;
  std::vector<Vertex> vertices;
  for (const Entity& v : e.children) {
    if ((v.integer_or(70, 0) & VERTEX_FRAME_POINT) != 0) continue;
    Vertex vertex{v.point_or(10), is_3d ? 0 : v.number_or(42, 0)};
    if (!is_3d) vertex.point.z = elevation;
    vertices.push_back(vertex);
  }
  draw_vertices(vertices, (flags & CLOSED) != 0, arc_segments, path);
}

}  // namespace wv
