/*
 * Turns loose segments into a graph in stages that depend on each other's order. All ends are
 * merged into vertices first, because a segment can be split only when every vertex is known; the
 * pieces then enter through add_edge, which keeps the edge list, the incident lists and the key
 * index in step. Chains are read from the finished graph and tested as arcs, and matching arcs are
 * last joined by unseen edges.
 */
#include "solid/wire_graph.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

namespace wv {
namespace {

// The smaller id goes into the upper half, so (5, 3) and (3, 5) give one key and an edge is found
// from either end.
std::uint64_t pair_key(int a, int b) {
  if (a > b) std::swap(a, b);
  return (static_cast<std::uint64_t>(a) << 32) | static_cast<std::uint32_t>(b);
}

// Vertices by grid cell of the merge distance: a point looks in the 27
// cells around its own.
class VertexMerger {
 public:
  explicit VertexMerger(std::vector<Vec3>& vertices) : vertices_(vertices) {}
  int add(Vec3 p) {
    const auto c = cell(p);
    for (long dx = -1; dx <= 1; ++dx)
      for (long dy = -1; dy <= 1; ++dy)
        for (long dz = -1; dz <= 1; ++dz) {
          auto it = cells_.find({c[0] + dx, c[1] + dy, c[2] + dz});
          if (it == cells_.end()) continue;
          // The first vertex found within the tolerance wins, not the nearest, and it keeps its
          // own position; p is dropped.
          for (int v : it->second)
            if (length(vertices_[v] - p) < SOLID_TOLERANCE) return v;
        }
    vertices_.push_back(p);
    const int v = static_cast<int>(vertices_.size()) - 1;
    cells_[{c[0], c[1], c[2]}].push_back(v);
    return v;
  }

 private:
  static std::array<long, 3> cell(Vec3 p) {
    // Coordinates less than one tolerance apart round to the same or neighbouring cells, which is
    // why a reach of one cell each way is enough.
    return {std::lround(p.x / SOLID_TOLERANCE),
            std::lround(p.y / SOLID_TOLERANCE),
            std::lround(p.z / SOLID_TOLERANCE)};
  }
  std::vector<Vec3>& vertices_;
  std::map<std::tuple<long, long, long>, std::vector<int>> cells_;
};

void add_edge(WireGraph& g, int a, int b, bool unseen, int segment = -1) {
  if (a == b) return;
  const auto key = pair_key(a, b);
  // The first edge between two vertices stays, with its segment and unseen flag; later copies
  // change nothing. The incident lists must already have a place for both vertices.
  if (g.edge_index.count(key)) return;
  g.edge_index[key] = static_cast<int>(g.edges.size());
  g.incident[a].push_back(static_cast<int>(g.edges.size()));
  g.incident[b].push_back(static_cast<int>(g.edges.size()));
  g.edges.push_back({a, b, unseen, segment});
}

// The segment split at every vertex that lies inside it.
// The vertices by x, for the vertices lying inside a segment.
struct ByX {
  std::vector<std::pair<double, int>> order;
  explicit ByX(const std::vector<Vec3>& vertices) {
    for (int v = 0; v < static_cast<int>(vertices.size()); ++v)
      order.push_back({vertices[v].x, v});
    std::sort(order.begin(), order.end());
  }
};

void add_split(WireGraph& g, const ByX& by_x, int a, int b, int segment) {
  const Vec3 pa = g.vertices[a], d = g.vertices[b] - pa;
  const double len2 = dot(d, d);
  if (len2 <= 0) return;
  const double lo[3] = {std::min(pa.x, pa.x + d.x), std::min(pa.y, pa.y + d.y),
                        std::min(pa.z, pa.z + d.z)};
  const double hi[3] = {std::max(pa.x, pa.x + d.x), std::max(pa.y, pa.y + d.y),
                        std::max(pa.z, pa.z + d.z)};
  std::vector<std::pair<double, int>> inside;
  // The id -1 sorts before every real vertex, so one with exactly this x is not passed over.
  const auto first = std::lower_bound(by_x.order.begin(), by_x.order.end(),
                                      std::pair{lo[0] - SOLID_TOLERANCE, -1});
  for (auto it = first;
       it != by_x.order.end() && it->first <= hi[0] + SOLID_TOLERANCE; ++it) {
    const int v = it->second;
    if (v == a || v == b) continue;
    const Vec3 p = g.vertices[v];
    if (p.x < lo[0] - SOLID_TOLERANCE || p.x > hi[0] + SOLID_TOLERANCE ||
        p.y < lo[1] - SOLID_TOLERANCE || p.y > hi[1] + SOLID_TOLERANCE ||
        p.z < lo[2] - SOLID_TOLERANCE || p.z > hi[2] + SOLID_TOLERANCE)
      continue;
    // t is the place of p's foot along the segment, 0 at a and 1 at b. Sorting by it below lets
    // the pieces run in order: vertices at t = 0.25 and 0.5 give three edges, a to the first,
    // first to second, second to b.
    const double t = dot(p - pa, d) / len2;
    if (t <= 0 || t >= 1) continue;
    if (length(pa + t * d - p) < SOLID_TOLERANCE) inside.push_back({t, v});
  }
  std::sort(inside.begin(), inside.end());
  int from = a;
  for (const auto& [t, v] : inside) {
    add_edge(g, from, v, false, segment);
    from = v;
  }
  add_edge(g, from, b, false, segment);
}

// The circle the chain's vertices lie on, when they lie on one and the
// chain turns a little at each vertex, always the same way.
bool as_arc(const WireGraph& g, ArcChain& arc) {
  constexpr double RADIAN = 3.14159265358979323846 / 180;
  const auto& c = arc.vertices;
  // Three points fix the circle: the first, the middle and the last vertex. In a closed chain the
  // last equals the first, so the one a quarter of the way round stands in for it.
  const Vec3 a = g.vertices[c.front()], b = g.vertices[c[c.size() / 2]];
  const Vec3 e = g.vertices[c.back() == c.front() ? c[c.size() / 4] : c.back()];
  const Vec3 ab = b - a, ae = e - a, n = cross(ab, ae);
  // Relative test for three points in a line or two that coincide; it also keeps the division by
  // dot(n, n) from meeting zero.
  if (length(n) <= 1e-9 * length(ab) * length(ae)) return false;
  arc.centre = a + (1 / (2 * dot(n, n))) * (dot(ab, ab) * cross(ae, n) +
                                            dot(ae, ae) * cross(n, ab));
  arc.radius = length(a - arc.centre);
  arc.normal = unit(n);
  arc.sweep_deg = 0;
  for (std::size_t i = 0; i < c.size(); ++i) {
    const Vec3 p = g.vertices[c[i]];
    if (std::abs(length(p - arc.centre) - arc.radius) > 10 * SOLID_TOLERANCE ||
        std::abs(dot(p - arc.centre, arc.normal)) > 10 * SOLID_TOLERANCE)
      return false;
    if (i == 0 || i + 1 == c.size()) continue;
    const Vec3 u = p - g.vertices[c[i - 1]], w = g.vertices[c[i + 1]] - p;
    // Signed turn about the normal, which follows the direction of the chain, so a bend the other
    // way comes out negative and ends the test.
    const double turn = std::atan2(dot(cross(u, w), arc.normal), dot(u, w));
    if (turn <= 0 || turn > MAX_ARC_TURN_DEG * RADIAN) return false;
    arc.sweep_deg += turn / RADIAN;
  }
  // The turns at the ends, measured as the chords' angle at the centre.
  const Vec3 first = g.vertices[c[1]] - g.vertices[c[0]];
  const Vec3 last = g.vertices[c.back()] - g.vertices[c[c.size() - 2]];
  // An inner turn is half the centre angle of each chord beside it, so the two end chords still
  // lack a half. Four chords of 22.5 degrees have inner turns of 67.5 in all; two halves of 11.25
  // make it 90.
  arc.sweep_deg += (std::asin(std::min(1.0, length(first) / (2 * arc.radius))) +
                    std::asin(std::min(1.0, length(last) / (2 * arc.radius)))) /
                   RADIAN;
  return true;
}

// Chains of edges through vertices of two edges each that bend like the
// chords of an arc.
void find_arcs(WireGraph& g) {
  const int n = static_cast<int>(g.vertices.size());
  std::vector<char> used(g.edges.size(), 0);
  for (int start = 0; start < n; ++start) {
    // Walks start only at ends and branch points. The used marks keep a chain from being found
    // again from its other end.
    if (g.incident[start].size() == 2) continue;
    for (int first : g.incident[start]) {
      if (used[first]) continue;
      ArcChain arc;
      arc.vertices = {start};
      int edge = first, at = start;
      for (;;) {
        used[edge] = 1;
        at = g.edges[edge].a == at ? g.edges[edge].b : g.edges[edge].a;
        arc.vertices.push_back(at);
        if (g.incident[at].size() != 2 || at == start) break;
        edge =
            g.incident[at][0] == edge ? g.incident[at][1] : g.incident[at][0];
      }
      // as_arc needs three vertices, and join_parallel_arcs later reads the first three without
      // checking.
      if (arc.vertices.size() >= 3 && as_arc(g, arc)) g.arcs.push_back(arc);
    }
  }
}

// Two arcs, one the other moved by t out of its plane, joined by a straight
// edge at one end at least: the joining edges of the facets between them.
void join_parallel_arcs(WireGraph& g) {
  const std::size_t count = g.arcs.size();
  for (std::size_t i = 0; i < count; ++i)
    for (std::size_t j = i + 1; j < count; ++j) {
      const auto& a = g.arcs[i].vertices;
      // A copy, because the second attempt runs it backwards: the two chains may have been walked
      // in opposite directions.
      auto b = g.arcs[j].vertices;
      if (a.size() != b.size()) continue;
      for (int turn = 0; turn < 2; ++turn, std::reverse(b.begin(), b.end())) {
        const Vec3 t = g.vertices[b[0]] - g.vertices[a[0]];
        if (length(t) < SOLID_TOLERANCE) continue;
        bool moved = true;
        for (std::size_t k = 0; k < a.size() && moved; ++k)
          moved =
              length(g.vertices[b[k]] - g.vertices[a[k]] - t) < SOLID_TOLERANCE;
        if (!moved) continue;
        const Vec3 normal = unit(cross(g.vertices[a[1]] - g.vertices[a[0]],
                                       g.vertices[a[2]] - g.vertices[a[1]]));
        // Rejects a shift that lies nearly in the arc's own plane, less than about 6 degrees out
        // of it.
        if (std::abs(dot(unit(t), normal)) < 0.1) continue;
        if (g.edge_between(a.front(), b.front()) < 0 &&
            g.edge_between(a.back(), b.back()) < 0)
          continue;
        // Only inner vertices are joined: arcs of 5 vertices get 3 unseen edges.
        for (std::size_t k = 1; k + 1 < a.size(); ++k)
          add_edge(g, a[k], b[k], true);
        break;
      }
    }
}

}  // namespace

int WireGraph::edge_between(int a, int b) const {
  const auto it = edge_index.find(pair_key(a, b));
  return it == edge_index.end() ? -1 : it->second;
}

WireGraph build_wire_graph(const std::vector<Seg3>& segments) {
  WireGraph g;
  VertexMerger merger(g.vertices);
  std::vector<std::pair<int, int>> ends;
  ends.reserve(segments.size());
  for (const Seg3& s : segments)
    ends.push_back({merger.add(s.a), merger.add(s.b)});
  g.incident.resize(g.vertices.size());
  const ByX by_x(g.vertices);
  for (std::size_t k = 0; k < ends.size(); ++k)
    if (ends[k].first != ends[k].second)
      add_split(g, by_x, ends[k].first, ends[k].second, static_cast<int>(k));
  // Must come before the joining edges, which give inner vertices a third edge and would break the
  // chains there.
  find_arcs(g);
  join_parallel_arcs(g);
  return g;
}

}  // namespace wv
