/*
 * Finds a solid's faces from its edges alone, in stages that must run in order. Planes through
 * pairs of edges give candidate faces; pruning drops those that cannot belong to a closed solid;
 * the survivors are grouped by shared edges, and each group is searched for its single valid
 * choice; the chosen faces are then turned to agree with each other. Edge ids of the wire graph
 * tie the stages together. A group without a single answer adds no faces and leaves the other
 * groups untouched.
 */
#include "solid/faces.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include "solid/planar_loops.h"

namespace wv {
namespace {

// A search that needs more steps than this is an ambiguous wireframe too.
constexpr int MAX_SEARCH_NODES = 20000;

// Groups candidates linked through shared edges; a group is named by its root, an arbitrary
// member.
class UnionFind {
 public:
  explicit UnionFind(int n) : parent_(n) {
    std::iota(parent_.begin(), parent_.end(), 0);
  }
  // Points each entry it visits at its grandparent, which shortens later climbs, so even a lookup
  // writes to parent_.
  int find(int x) {
    while (parent_[x] != x) x = parent_[x] = parent_[parent_[x]];
    return x;
  }
  void join(int a, int b) { parent_[find(a)] = find(b); }

 private:
  std::vector<int> parent_;
};

// Every plane spanned by two edges at a vertex, once, with its loops.
std::vector<SolidFace> candidate_faces(const WireGraph& g) {
  // The planes each edge is already known to lie in, by which a plane met again at another vertex
  // is recognised.
  std::vector<std::vector<int>> planes_of_edge(g.edges.size());
  std::vector<char> member(g.vertices.size(), 0);
  std::vector<SolidFace> out;
  int plane_count = 0;
  for (int v = 0; v < static_cast<int>(g.vertices.size()); ++v) {
    const auto& around = g.incident[v];
    for (std::size_t i = 0; i < around.size(); ++i)
      for (std::size_t j = i + 1; j < around.size(); ++j) {
        const int e1 = around[i], e2 = around[j];
        const auto& p1 = planes_of_edge[e1];
        const auto& p2 = planes_of_edge[e2];
        bool known = false;
        // Two edges that meet span one plane, so a shared plane id means it is done. The first
        // corner of a cube's top registers all four top edges, and the other three corners skip
        // that plane.
        for (int p : p1)
          if (std::find(p2.begin(), p2.end(), p) != p2.end()) known = true;
        if (known) continue;
        const Vec3 d1 = g.direction(e1), d2 = g.direction(e2);
        const Vec3 c = cross(d1, d2);
        // Edges in line span no plane. The limit applies to the sine of their angle, whatever
        // their lengths.
        if (length(c) <= 1e-6 * length(d1) * length(d2)) continue;
        const Vec3 n = unit(c);
        const double offset = dot(n, g.vertices[v]);
        std::vector<int> vertices;
        for (int w = 0; w < static_cast<int>(g.vertices.size()); ++w)
          if (std::abs(dot(n, g.vertices[w]) - offset) < SOLID_TOLERANCE) {
            vertices.push_back(w);
            member[w] = 1;
          }
        std::vector<int> edges;
        for (int w : vertices)
          for (int e : g.incident[w]) {
            const WireEdge& edge = g.edges[e];
            // Taking an edge from its a end only keeps it from being listed twice.
            if (edge.a == w && member[edge.b]) edges.push_back(e);
          }
        // The marks must be all zero again before the next plane is collected.
        for (int w : vertices) member[w] = 0;
        const int plane = plane_count++;
        // Recorded for all edges in the plane, whether or not they border a region, so that no
        // pair of them starts it again.
        for (int e : edges) planes_of_edge[e].push_back(plane);
        for (PlanarRegion& r : planar_regions(g, n, edges)) {
          SolidFace f;
          f.loops = std::move(r.loops);
          f.edges = std::move(r.edges);
          f.normal = n;
          f.offset = offset;
          out.push_back(std::move(f));
        }
      }
  }
  // One candidate per set of bordering edges.
  for (SolidFace& f : out) std::sort(f.edges.begin(), f.edges.end());
  // Equal edge lists must lie side by side for std::unique to drop the repeats.
  std::sort(out.begin(), out.end(), [](const SolidFace& a, const SolidFace& b) {
    return a.edges < b.edges;
  });
  out.erase(std::unique(out.begin(), out.end(),
                        [](const SolidFace& a, const SolidFace& b) {
                          return a.edges == b.edges;
                        }),
            out.end());
  return out;
}

// The choice of candidates in which every edge borders exactly two.
class FaceChoice {
 public:
  // Keeps a reference to the candidates: the vector must outlive this object and stay unchanged.
  FaceChoice(const std::vector<SolidFace>& candidates, std::size_t edge_count)
      : candidates_(candidates), of_edge_(edge_count) {
    for (int c = 0; c < static_cast<int>(candidates.size()); ++c)
      for (int e : candidates[c].edges) of_edge_[e].push_back(c);
  }

  // Candidates through an edge no second candidate can meet go first.
  std::vector<char> prune() {
    std::vector<char> alive(candidates_.size(), 1);
    // The living candidates left at each edge. An edge that falls to one loses that one too, which
    // lowers the counts of the candidate's other edges and may spread. Of three candidates on an
    // edge, losing one leaves a possible pair; losing two removes the third.
    std::vector<int> count(of_edge_.size());
    std::vector<int> queue;
    for (std::size_t e = 0; e < of_edge_.size(); ++e) {
      count[e] = static_cast<int>(of_edge_[e].size());
      if (count[e] == 1) queue.push_back(static_cast<int>(e));
    }
    while (!queue.empty()) {
      const int e = queue.back();
      queue.pop_back();
      for (int c : of_edge_[e]) {
        if (!alive[c]) continue;
        alive[c] = 0;
        for (int other : candidates_[c].edges)
          if (--count[other] == 1) queue.push_back(other);
      }
    }
    return alive;
  }

  // The one choice among the given candidates, or nothing when there is
  // none or more than one.
  std::vector<int> solve(const std::vector<int>& members) {
    // Candidates outside the group count as out, so the group has to hold every living candidate
    // on its edges.
    state_.assign(candidates_.size(), OUT);
    for (int c : members) state_[c] = UNKNOWN;
    solutions_ = 0;
    nodes_ = 0;
    std::vector<int> edges;
    for (int c : members)
      for (int e : candidates_[c].edges) edges.push_back(e);
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    search(edges, members);
    std::vector<int> chosen;
    if (solutions_ == 1)
      for (int c : members)
        if (found_[c] == IN) chosen.push_back(c);
    return chosen;
  }

 private:
  static constexpr signed char OUT = 0, IN = 1, UNKNOWN = 2;

  // Forced choices until nothing changes; false on a contradiction.
  bool propagate(std::vector<int> queue) {
    while (!queue.empty()) {
      const int e = queue.back();
      queue.pop_back();
      int in = 0, unknown = 0;
      for (int c : of_edge_[e]) {
        in += state_[c] == IN;
        unknown += state_[c] == UNKNOWN;
      }
      // States only go from unknown to in or out, so an edge with three faces, or too few left to
      // reach two, cannot recover.
      if (in > 2 || in + unknown < 2) return false;
      if (unknown == 0) continue;
      // Two in: the unknown ones are out. One in and one unknown: that one is in. One in and two
      // unknown: nothing is settled yet.
      const signed char to = in == 2 ? OUT : in + unknown == 2 ? IN : UNKNOWN;
      if (to == UNKNOWN) continue;
      for (int c : of_edge_[e]) {
        if (state_[c] != UNKNOWN) continue;
        state_[c] = to;
        for (int other : candidates_[c].edges) queue.push_back(other);
      }
    }
    return true;
  }

  // Settles what is forced, then tries the first open candidate both ways. The edges passed are
  // those to check again: the whole group's at first, then those of the candidate just set.
  void search(const std::vector<int>& edges, const std::vector<int>& members) {
    if (solutions_ > 1 || ++nodes_ > MAX_SEARCH_NODES) {
      // Running out of steps is reported as two solutions, so solve returns nothing, as for an
      // ambiguous group.
      solutions_ = 2;
      return;
    }
    if (!propagate(edges)) return;
    int pick = -1;
    for (int c : members)
      if (state_[c] == UNKNOWN) {
        pick = c;
        break;
      }
    if (pick < 0) {
      if (++solutions_ == 1) found_ = state_;
      return;
    }
    // propagate changes state_ even when it fails, so each branch starts from this copy.
    const std::vector<signed char> saved = state_;
    for (signed char value : {IN, OUT}) {
      state_ = saved;
      state_[pick] = value;
      search(candidates_[pick].edges, members);
      if (solutions_ > 1) return;
    }
  }

  const std::vector<SolidFace>& candidates_;
  std::vector<std::vector<int>> of_edge_;
  std::vector<signed char> state_, found_;
  int solutions_ = 0, nodes_ = 0;
};

// Which way a face's loops run along each of its edges: +1 from the
// edge's a to b.
std::vector<std::pair<int, int>> edge_senses(const WireGraph& g,
                                             const SolidFace& f) {
  std::vector<std::pair<int, int>> out;
  for (const auto& loop : f.loops)
    for (std::size_t i = 0; i < loop.size(); ++i) {
      const int u = loop[i], v = loop[(i + 1) % loop.size()];
      const int e = g.edge_between(u, v);
      // The binary search relies on the edge list having been sorted in candidate_faces.
      if (e < 0 || !std::binary_search(f.edges.begin(), f.edges.end(), e))
        continue;
      out.push_back({e, g.edges[e].a == u ? 1 : -1});
    }
  return out;
}

void flip(SolidFace& f) {
  // Normal and offset change sign together, which leaves the plane where it was; the reversed
  // loops keep their turn about the new normal.
  f.normal = -1.0 * f.normal;
  f.offset = -f.offset;
  for (auto& loop : f.loops) std::reverse(loop.begin(), loop.end());
}

// Turn the faces of each closed piece so that their loops run the opposite
// ways along every shared edge, then all of them outward (a positive
// volume).
void orient_faces(const WireGraph& g, std::vector<SolidFace>& faces) {
  const int n = static_cast<int>(faces.size());
  std::vector<std::vector<int>> of_edge(g.edges.size());
  for (int i = 0; i < n; ++i)
    for (int e : faces[i].edges) of_edge[e].push_back(i);
  std::vector<std::vector<std::pair<int, int>>> senses(n);
  for (int i = 0; i < n; ++i) {
    senses[i] = edge_senses(g, faces[i]);
    std::sort(senses[i].begin(), senses[i].end());
  }
  auto sense_of = [&](int f, int e) {
    // -2 sorts before both senses, so the search lands on the edge's first entry. The 0 for a
    // missing edge equals neither sense and turns nothing.
    const auto it =
        std::lower_bound(senses[f].begin(), senses[f].end(), std::pair{e, -2});
    return it != senses[f].end() && it->first == e ? it->second : 0;
  };
  // The senses are not taken again after a flip; this sign corrects them.
  std::vector<int> flipped(n, 1);
  std::vector<int> piece(n, -1);
  for (int start = 0; start < n; ++start) {
    if (piece[start] >= 0) continue;
    std::vector<int> members = {start}, queue = {start};
    piece[start] = start;
    bool consistent = true;
    while (!queue.empty()) {
      const int f = queue.back();
      queue.pop_back();
      for (const auto& [e, raw] : senses[f])
        for (int other : of_edge[e]) {
          if (other == f) continue;
          const int sense = raw * flipped[f];
          const int other_sense = sense_of(other, e) * flipped[other];
          if (piece[other] < 0) {
            if (other_sense == sense) {
              flip(faces[other]);
              flipped[other] = -1;
            }
            piece[other] = start;
            members.push_back(other);
            queue.push_back(other);
          } else if (other_sense == sense) {
            // Both faces are already placed, so turning one would only break its agreement
            // elsewhere; the piece stays without an outward side.
            consistent = false;
          }
        }
    }
    if (!consistent) continue;
    double volume = 0;
    for (int f : members) {
      // The cross products add up to twice the face's area along its normal, so each term is a
      // pyramid with its tip at the origin. In a unit cube with a corner there, three faces have
      // offset 0 and three offset 1, each of these giving 1 * 2 / 6, together 1.
      Vec3 area{};
      for (const auto& loop : faces[f].loops)
        for (std::size_t i = 0; i < loop.size(); ++i)
          area = area + cross(g.vertices[loop[i]],
                              g.vertices[loop[(i + 1) % loop.size()]]);
      volume += faces[f].offset * dot(faces[f].normal, area) / 6;
    }
    if (std::abs(volume) <= SOLID_TOLERANCE) continue;
    for (int f : members) {
      // Turning all the faces keeps neighbours in agreement and changes the sign of the volume.
      if (volume < 0) flip(faces[f]);
      faces[f].outward = true;
    }
  }
}

}  // namespace

int SolidFaces::edges_with(int n) const {
  int count = 0;
  for (std::size_t e = 0; e < graph.edges.size(); ++e)
    if (!graph.edges[e].unseen && faces_of_edge[e] == n) ++count;
  return count;
}

// Several edges can carry the same segment number, hence the removal of repeats.
std::vector<int> SolidFaces::undecided_segments() const {
  std::vector<int> out;
  for (int e : undecided) out.push_back(graph.edges[e].segment);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

SolidFaces find_faces(const std::vector<Seg3>& segments) {
  SolidFaces out;
  out.graph = build_wire_graph(segments);
  const WireGraph& g = out.graph;
  std::vector<SolidFace> candidates = candidate_faces(g);
  FaceChoice choice(candidates, g.edges.size());
  const std::vector<char> alive = choice.prune();

  // The candidates that share edges decide together.
  const int n = static_cast<int>(candidates.size());
  UnionFind groups(n);
  std::vector<int> first_of_edge(g.edges.size(), -1);
  for (int c = 0; c < n; ++c) {
    if (!alive[c]) continue;
    // Joining each candidate to the first one seen on an edge links all that share it.
    for (int e : candidates[c].edges) {
      if (first_of_edge[e] < 0)
        first_of_edge[e] = c;
      else
        groups.join(c, first_of_edge[e]);
    }
  }
  std::map<int, std::vector<int>> members;
  for (int c = 0; c < n; ++c)
    if (alive[c]) members[groups.find(c)].push_back(c);
  for (const auto& [root, group] : members)
    for (int c : choice.solve(group)) out.faces.push_back(candidates[c]);

  orient_faces(g, out.faces);
  // Counted from the chosen faces only, so the edges of an unsolved group stay at 0.
  out.faces_of_edge.assign(g.edges.size(), 0);
  for (const SolidFace& f : out.faces)
    for (int e : f.edges) ++out.faces_of_edge[e];
  for (std::size_t e = 0; e < g.edges.size(); ++e)
    if (!g.edges[e].unseen && out.faces_of_edge[e] != 2)
      out.undecided.push_back(static_cast<int>(e));
  // Without any edges nothing is undecided either, so the faces are checked as well.
  out.closed = !out.faces.empty() && out.undecided.empty();
  return out;
}

}  // namespace wv
