/*
 * Finds the faces of a flat drawing by walking half-edges. Vertices are projected to two
 * coordinates and renumbered from 0, each edge becomes two opposite half-edges, and a walk keeping
 * the face on its left divides these into cycles. The sign of a cycle's area tells the outer loop
 * of a face from the outside of a connected piece, which becomes a hole of the smallest face of
 * another piece around it. Crossings are ruled out before the walk, which relies on edges meeting
 * at vertices.
 */
#include "solid/planar_loops.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

namespace wv {
namespace {

struct P2 {
  double x = 0, y = 0;
};

double cross2(P2 o, P2 a, P2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Whether segments ab and cd (sharing no end) meet.
bool meet(P2 a, P2 b, P2 c, P2 d) {
  // The cross products are twice a triangle's area, hence the squared tolerance. Only a proper
  // crossing counts, the ends of each segment lying on opposite sides of the other; a touch or a
  // collinear overlap gives false.
  const double eps = SOLID_TOLERANCE * SOLID_TOLERANCE;
  const double d1 = cross2(a, b, c), d2 = cross2(a, b, d);
  const double d3 = cross2(c, d, a), d4 = cross2(c, d, b);
  if (((d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps)) &&
      ((d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps)))
    return true;
  return false;
}

bool inside(P2 q, const std::vector<P2>& polygon) {
  bool in = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const P2 a = polygon[i], b = polygon[j];
    // Counts the sides that a ray from q towards +x crosses; an odd number means inside. Level
    // sides fail the first test, so the division never has a zero divisor.
    if ((a.y > q.y) != (b.y > q.y) &&
        q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x)
      in = !in;
  }
  return in;
}

struct Cycle {
  std::vector<int> half_edges;
  double area = 0;
  int piece = 0;
};

}  // namespace

std::vector<PlanarRegion> planar_regions(const WireGraph& g, Vec3 n,
                                         const std::vector<int>& edges) {
  // Coordinates in the plane, counter-clockwise seen from the side n
  // points to.
  const Vec3 seed = std::abs(n.x) < 0.6 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
  // The seed keeps this cross product well away from zero: its length is at least 0.8 when |n.x| <
  // 0.6, and at least 0.6 otherwise.
  const Vec3 e1 = unit(cross(n, seed)), e2 = cross(n, e1);
  std::unordered_map<int, int> local;
  std::vector<int> global;
  std::vector<P2> at;
  auto local_of = [&](int v) {
    auto [it, added] = local.try_emplace(v, static_cast<int>(global.size()));
    if (added) {
      global.push_back(v);
      at.push_back({dot(g.vertices[v], e1), dot(g.vertices[v], e2)});
    }
    return it->second;
  };
  const int m = static_cast<int>(edges.size());
  std::vector<int> from(2 * m), to(2 * m);
  for (int k = 0; k < m; ++k) {
    // Half-edge 2k runs from a to b and 2k + 1 back, so h ^ 1 is the twin and h / 2 the place in
    // edges: h = 5 has twin 4 and belongs to edges[2].
    from[2 * k] = to[2 * k + 1] = local_of(g.edges[edges[k]].a);
    to[2 * k] = from[2 * k + 1] = local_of(g.edges[edges[k]].b);
  }
  for (int i = 0; i < m; ++i)
    for (int j = i + 1; j < m; ++j) {
      const int a = from[2 * i], b = to[2 * i], c = from[2 * j], d = to[2 * j];
      if (a == c || a == d || b == c || b == d) continue;
      if (std::max(at[a].x, at[b].x) < std::min(at[c].x, at[d].x) ||
          std::max(at[c].x, at[d].x) < std::min(at[a].x, at[b].x) ||
          std::max(at[a].y, at[b].y) < std::min(at[c].y, at[d].y) ||
          std::max(at[c].y, at[d].y) < std::min(at[a].y, at[b].y))
        continue;
      if (meet(at[a], at[b], at[c], at[d])) return {};
    }

  // The half-edges leaving each vertex, by angle; the loop on the left of
  // a half-edge goes on with the next one clockwise at its end.
  const int vn = static_cast<int>(global.size());
  std::vector<std::vector<int>> around(vn);
  for (int h = 0; h < 2 * m; ++h) around[from[h]].push_back(h);
  std::vector<int> position(2 * m);
  for (auto& list : around) {
    std::sort(list.begin(), list.end(), [&](int p, int q) {
      const P2 o = at[from[p]];
      return std::atan2(at[to[p]].y - o.y, at[to[p]].x - o.x) <
             std::atan2(at[to[q]].y - o.y, at[to[q]].x - o.x);
    });
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
      position[list[i]] = i;
  }
  std::vector<int> piece(vn);
  std::iota(piece.begin(), piece.end(), 0);
  auto root = [&](int x) {
    while (piece[x] != x) x = piece[x] = piece[piece[x]];
    return x;
  };
  for (int k = 0; k < m; ++k) piece[root(from[2 * k])] = root(to[2 * k]);

  std::vector<Cycle> cycles;
  std::vector<char> seen(2 * m, 0);
  for (int h0 = 0; h0 < 2 * m; ++h0) {
    if (seen[h0]) continue;
    Cycle c;
    for (int h = h0; !seen[h];) {
      seen[h] = 1;
      c.half_edges.push_back(h);
      const P2 a = at[from[h]], b = at[to[h]];
      c.area += (a.x * b.y - b.x * a.y) / 2;
      const auto& list = around[to[h]];
      const int twin = h ^ 1;
      const int deg = static_cast<int>(list.size());
      // Adding deg keeps the index from going negative: place 0 of 3 leads to place 2. At a loose
      // end deg is 1, so the walk turns back along the twin.
      h = list[(position[twin] - 1 + deg) % deg];
    }
    c.piece = root(from[h0]);
    cycles.push_back(std::move(c));
  }

  // A square of side 1 gives cycles of area +1 and -1. A piece without loops is walked up and
  // down, gives about 0, and is neither an outer loop nor a hole.
  const double min_area = SOLID_TOLERANCE * SOLID_TOLERANCE;
  auto polygon = [&](const Cycle& c) {
    std::vector<P2> p;
    for (int h : c.half_edges) p.push_back(at[from[h]]);
    return p;
  };
  std::vector<int> outer;
  for (int i = 0; i < static_cast<int>(cycles.size()); ++i)
    if (cycles[i].area > min_area) outer.push_back(i);
  std::vector<std::vector<int>> holes(cycles.size());
  for (int i = 0; i < static_cast<int>(cycles.size()); ++i) {
    if (cycles[i].area >= -min_area) continue;
    const P2 q = at[from[cycles[i].half_edges[0]]];
    int best = -1;
    for (int o : outer) {
      if (cycles[o].piece == cycles[i].piece) continue;
      if (best >= 0 && cycles[o].area >= cycles[best].area) continue;
      if (inside(q, polygon(cycles[o]))) best = o;
    }
    // With no loop around it, the cycle borders the unbounded outside and is dropped.
    if (best >= 0) holes[best].push_back(i);
  }

  std::vector<PlanarRegion> out;
  for (int o : outer) {
    PlanarRegion r;
    std::unordered_map<int, int> uses;
    std::vector<int> loop_cycles = {o};
    loop_cycles.insert(loop_cycles.end(), holes[o].begin(), holes[o].end());
    for (int c : loop_cycles) {
      std::vector<int> loop;
      for (int h : cycles[c].half_edges) {
        loop.push_back(global[from[h]]);
        ++uses[edges[h / 2]];
      }
      r.loops.push_back(std::move(loop));
    }
    // A loose end is walked in both directions and counts 2, so it is left out here though its
    // vertices stay in the loop.
    for (const auto& [e, count] : uses)
      if (count == 1) r.edges.push_back(e);
    std::sort(r.edges.begin(), r.edges.end());
    out.push_back(std::move(r));
  }
  return out;
}

}  // namespace wv
