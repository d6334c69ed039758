/*
 * Works out on the paper which parts of each edge are covered by faces. The constructor flattens
 * the faces that can hide something into facets, with outline, box and depth, and files them in a
 * grid. For one edge, hidden_parts fetches the facets near it, cuts the edge wherever its cover
 * could change, tests the middle of each piece and merges the hidden ones. view_pieces does this
 * for a whole solid and turns the intervals into pieces to draw. An extra cut does no harm but a
 * missing one would misjudge a piece, so the lookups may report too much.
 */
#include "solid/hidden_lines.h"

#include <algorithm>
#include <cmath>

namespace wv {
namespace {

// Distances on the paper and in depth (mm) within which an edge touches a
// face's outline or lies in the face.
constexpr double HLR_TOLERANCE = 1e-3;
// A face this close to edge-on (the cosine of its normal with the line of
// sight) is seen as a line and hides nothing.
constexpr double EDGE_ON = 1e-6;
// Pieces shorter than this part of an edge are not split off.
constexpr double MIN_PIECE = 1e-9;
// The grid of facets has this many cells a side.
constexpr int GRID_SIDE = 32;
// Loops of more points than this get strips, about this many sides each.
constexpr std::size_t STRIP_MIN_POINTS = 16;
constexpr std::size_t SIDES_PER_STRIP = 4;

// Positive when b lies counter-clockwise from a, zero when they are parallel.
double cross2(double ax, double ay, double bx, double by) {
  return ax * by - ay * bx;
}

double segment_distance(double px, double py, double ax, double ay, double bx,
                        double by) {
  const double dx = bx - ax, dy = by - ay;
  const double len2 = dx * dx + dy * dy;
  // Clamping gives the nearest point of the segment, not of its whole line; a segment without
  // length counts as its first point.
  double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = px - ax - t * dx, ey = py - ay - t * dy;
  return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

namespace {

// A template because the strips' type is private to the class. Heights outside the loop's box fall
// into the first or last strip, so callers may pass widened ranges; rows must not be empty.
int strip_of(const auto& strips, double y) {
  const int rows = static_cast<int>(strips.rows.size());
  return std::clamp(
      static_cast<int>(std::floor((y - strips.y1) / strips.height)), 0,
      rows - 1);
}

}  // namespace

// A loop without strips reports each side once. Otherwise a side comes up once for each strip of
// the range it passes through, so the callback must bear repeats unless y1 equals y2.
template <typename Side>
void HiddenLines::sides_between(const Facet& f, std::size_t k, double y1,
                                double y2, Side side) {
  const Strips& strips = f.strips[k];
  if (strips.rows.empty()) {
    for (std::size_t i = 0; i < f.loops[k].size(); ++i)
      side(static_cast<int>(i));
    return;
  }
  for (int r = strip_of(strips, y1), last = strip_of(strips, y2); r <= last;
       ++r)
    for (int i : strips.rows[r]) side(i);
}

HiddenLines::HiddenLines(const SolidFaces& solid, const ViewFrame& frame)
    : frame_(frame) {
  const auto& vertices = solid.graph.vertices;
  for (const SolidFace& face : solid.faces) {
    const double nw = dot(face.normal, frame.toward);
    if (std::abs(nw) < EDGE_ON) continue;
    // What a face turned away hides, the faces in front of it hide too:
    // a ray that enters the solid leaves it again toward the viewer.
    if (face.outward && nw < 0) continue;
    Facet f;
    f.normal = face.normal;
    f.offset = face.offset;
    // The plane's equation solved for depth, which needs right, up and toward to be perpendicular.
    // With a normal of 0.6 along up and 0.8 along toward and an offset of 8, c0 is 10 and cy is
    // -0.75: at height 4 the depth is 7, and 0.6 * 4 + 0.8 * 7 is 8 again.
    f.c0 = face.offset / nw;
    f.cx = -dot(face.normal, frame.right) / nw;
    f.cy = -dot(face.normal, frame.up) / nw;
    bool first = true;
    for (const auto& loop : face.loops) {
      std::vector<Point> points;
      Box lb;
      bool first_point = true;
      for (int v : loop) {
        const Vec3 p = vertices[v];
        const Point q{dot(p, frame.right), dot(p, frame.up)};
        const double depth = dot(p, frame.toward);
        if (first) {
          f.x1 = f.x2 = q.x;
          f.y1 = f.y2 = q.y;
          f.max_depth = depth;
          first = false;
        }
        f.x1 = std::min(f.x1, q.x);
        f.x2 = std::max(f.x2, q.x);
        f.y1 = std::min(f.y1, q.y);
        f.y2 = std::max(f.y2, q.y);
        f.max_depth = std::max(f.max_depth, depth);
        if (first_point) lb = {q.x, q.y, q.x, q.y};
        first_point = false;
        lb = {std::min(lb.x1, q.x), std::min(lb.y1, q.y), std::max(lb.x2, q.x),
              std::max(lb.y2, q.y)};
        points.push_back(q);
      }
      Strips strips;
      const std::size_t n = points.size();
      // A loop of 40 points gets 10 strips. One without height gets none, as strip_of would divide
      // by zero.
      if (n > STRIP_MIN_POINTS && lb.y2 > lb.y1) {
        const std::size_t rows = n / SIDES_PER_STRIP;
        strips.y1 = lb.y1;
        strips.height = (lb.y2 - lb.y1) / static_cast<double>(rows);
        strips.rows.resize(rows);
        // Each side is filed under every strip between its ends, so a single strip holds all the
        // sides that reach a given height.
        for (std::size_t i = 0; i < n; ++i) {
          const Point c = points[(i + n - 1) % n], d = points[i];
          const int r1 = strip_of(strips, std::min(c.y, d.y));
          const int r2 = strip_of(strips, std::max(c.y, d.y));
          for (int r = r1; r <= r2; ++r)
            strips.rows[r].push_back(static_cast<int>(i));
        }
      }
      f.loops.push_back(std::move(points));
      f.loop_boxes.push_back(lb);
      f.strips.push_back(std::move(strips));
    }
    // A face without points has no box and is left out.
    if (!first) facets_.push_back(std::move(f));
  }
  if (facets_.empty()) return;
  grid_box_ = {facets_[0].x1, facets_[0].y1, facets_[0].x2, facets_[0].y2};
  for (const Facet& f : facets_)
    grid_box_ = {std::min(grid_box_.x1, f.x1), std::min(grid_box_.y1, f.y1),
                 std::max(grid_box_.x2, f.x2), std::max(grid_box_.y2, f.y2)};
  // The minimum keeps the divisions in cell_range away from zero when the box is very thin.
  cell_w_ = std::max((grid_box_.x2 - grid_box_.x1) / GRID_SIDE, HLR_TOLERANCE);
  cell_h_ = std::max((grid_box_.y2 - grid_box_.y1) / GRID_SIDE, HLR_TOLERANCE);
  cells_.resize(GRID_SIDE * GRID_SIDE);
  stamp_.assign(facets_.size(), 0);
  // A facet goes into every cell its box touches, so a lookup can meet it several times.
  for (int i = 0; i < static_cast<int>(facets_.size()); ++i) {
    const Facet& f = facets_[i];
    const auto [c1, r1, c2, r2] = cell_range({f.x1, f.y1, f.x2, f.y2});
    for (int r = r1; r <= r2; ++r)
      for (int c = c1; c <= c2; ++c) cells_[r * GRID_SIDE + c].push_back(i);
  }
}

// The box is widened by the tolerance, so a facet just across a cell border is still found.
// Positions off the grid are clamped to its outer cells.
std::array<int, 4> HiddenLines::cell_range(const Box& b) const {
  auto column = [&](double x) {
    return std::clamp(
        static_cast<int>(std::floor((x - grid_box_.x1) / cell_w_)), 0,
        GRID_SIDE - 1);
  };
  auto row = [&](double y) {
    return std::clamp(
        static_cast<int>(std::floor((y - grid_box_.y1) / cell_h_)), 0,
        GRID_SIDE - 1);
  };
  return {column(b.x1 - HLR_TOLERANCE), row(b.y1 - HLR_TOLERANCE),
          column(b.x2 + HLR_TOLERANCE), row(b.y2 + HLR_TOLERANCE)};
}

void HiddenLines::facets_near(const Box& b, std::vector<int>& out) const {
  out.clear();
  // Without this test a box far off the grid would be clamped to the outer cells and get their
  // facets.
  if (facets_.empty() || b.x2 < grid_box_.x1 - HLR_TOLERANCE ||
      b.x1 > grid_box_.x2 + HLR_TOLERANCE ||
      b.y2 < grid_box_.y1 - HLR_TOLERANCE ||
      b.y1 > grid_box_.y2 + HLR_TOLERANCE)
    return;
  // A new stamp number unmarks all facets at once, without clearing stamp_. Since this const
  // method writes to members, calls on one object must not overlap in several threads.
  ++stamp_now_;
  const auto [c1, r1, c2, r2] = cell_range(b);
  for (int r = r1; r <= r2; ++r)
    for (int c = c1; c <= c2; ++c)
      for (int i : cells_[r * GRID_SIDE + c])
        if (stamp_[i] != stamp_now_) {
          stamp_[i] = stamp_now_;
          out.push_back(i);
        }
  std::sort(out.begin(), out.end());
}

// Counts crossings over all loops together: from within a hole the ray crosses both the hole and
// the outer loop an odd number of times, which adds up to even, hence outside. Points within the
// tolerance of an outline do not count as inside.
bool HiddenLines::strictly_inside(Point p, const Facet& f) const {
  bool in = false;
  for (std::size_t k = 0; k < f.loops.size(); ++k) {
    // A loop whose box does not hold the point is crossed an even number
    // of times by the ray from it, and is not near it.
    const Box& lb = f.loop_boxes[k];
    if (p.x < lb.x1 - HLR_TOLERANCE || p.x > lb.x2 + HLR_TOLERANCE ||
        p.y < lb.y1 - HLR_TOLERANCE || p.y > lb.y2 + HLR_TOLERANCE)
      continue;
    const auto& loop = f.loops[k];
    const std::size_t n = loop.size();
    bool near = false;
    sides_between(f, k, p.y - HLR_TOLERANCE, p.y + HLR_TOLERANCE, [&](int i) {
      const Point a = loop[i], b = loop[(i + n - 1) % n];
      if (segment_distance(p.x, p.y, a.x, a.y, b.x, b.y) < HLR_TOLERANCE)
        near = true;
    });
    if (near) return false;
    // The sides the ray to the right crosses, each once: one strip.
    sides_between(f, k, p.y, p.y, [&](int i) {
      const Point a = loop[i], b = loop[(i + n - 1) % n];
      // An end exactly at the ray's height counts as below it, so a ray through a corner between a
      // rising and a falling side is not counted twice. Level sides never pass, which also keeps
      // the division from zero.
      if ((a.y > p.y) != (b.y > p.y) &&
          p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
        in = !in;
    });
  }
  return in;
}

std::vector<Interval> HiddenLines::hidden_parts(Vec3 a, Vec3 b) const {
  const Point pa{dot(a, frame_.right), dot(a, frame_.up)};
  const Point pb{dot(b, frame_.right), dot(b, frame_.up)};
  const double za = dot(a, frame_.toward), zb = dot(b, frame_.toward);
  const double dx = pb.x - pa.x, dy = pb.y - pa.y;
  const double lx = std::min(pa.x, pb.x), hx = std::max(pa.x, pb.x);
  const double ly = std::min(pa.y, pb.y), hy = std::max(pa.y, pb.y);
  const double edge_length = std::sqrt(dx * dx + dy * dy);
  std::vector<Interval> hidden;
  std::vector<double> cuts;
  std::vector<int> near;
  facets_near({lx, ly, hx, hy}, near);
  for (int index : near) {
    const Facet& f = facets_[index];
    if (hx < f.x1 - HLR_TOLERANCE || lx > f.x2 + HLR_TOLERANCE ||
        hy < f.y1 - HLR_TOLERANCE || ly > f.y2 + HLR_TOLERANCE)
      continue;
    // Greater depth is nearer to the viewer: a face whose nearest point is no nearer than the
    // edge's farther end cannot cover it.
    if (f.max_depth <= std::min(za, zb) + HLR_TOLERANCE) continue;
    if (std::abs(dot(f.normal, a) - f.offset) < HLR_TOLERANCE &&
        std::abs(dot(f.normal, b) - f.offset) < HLR_TOLERANCE)
      continue;
    // How far the face lies in front of the edge, along the edge.
    auto ahead = [&](double t) {
      // Positive where the face is nearer to the viewer. Both depths are linear in t, so the sign
      // changes once at most.
      const double x = pa.x + t * dx, y = pa.y + t * dy;
      return f.c0 + f.cx * x + f.cy * y - (za + t * (zb - za));
    };
    cuts.assign({0.0, 1.0});
    const double f0 = ahead(0), f1 = ahead(1);
    // The point where the edge passes through the face's plane: 2 ahead at a and 6 behind at b
    // gives 2 / (2 + 6) = 0.25.
    if ((f0 > 0) != (f1 > 0) && f0 != f1) cuts.push_back(f0 / (f0 - f1));
    for (std::size_t k = 0; k < f.loops.size(); ++k) {
      const Box& lb = f.loop_boxes[k];
      if (hx < lb.x1 - HLR_TOLERANCE || lx > lb.x2 + HLR_TOLERANCE ||
          hy < lb.y1 - HLR_TOLERANCE || ly > lb.y2 + HLR_TOLERANCE)
        continue;
      const auto& loop = f.loops[k];
      const std::size_t n = loop.size();
      sides_between(f, k, ly - HLR_TOLERANCE, hy + HLR_TOLERANCE, [&](int i) {
        const Point c = loop[(i + n - 1) % n], d = loop[i];
        if (std::max(c.x, d.x) < lx - HLR_TOLERANCE ||
            std::min(c.x, d.x) > hx + HLR_TOLERANCE ||
            std::max(c.y, d.y) < ly - HLR_TOLERANCE ||
            std::min(c.y, d.y) > hy + HLR_TOLERANCE)
          return;
        const double ex = d.x - c.x, ey = d.y - c.y;
        const double denom = cross2(dx, dy, ex, ey);
        const double elength = std::sqrt(ex * ex + ey * ey);
        // t is the crossing's place on the edge, s its place on the side. The limit is relative to
        // both lengths, so it is the angle that decides. An edge seen end-on has no length on the
        // paper and takes neither branch.
        if (std::abs(denom) > 1e-12 * edge_length * elength) {
          const double t = cross2(c.x - pa.x, c.y - pa.y, ex, ey) / denom;
          const double s = cross2(c.x - pa.x, c.y - pa.y, dx, dy) / denom;
          // The tolerance as a part of the side, 0.00005 for one of 20 mm, so that a crossing at a
          // corner is not lost between two sides.
          const double slack = elength > 0 ? HLR_TOLERANCE / elength : 0;
          if (t > 0 && t < 1 && s >= -slack && s <= 1 + slack)
            cuts.push_back(t);
        } else if (edge_length > 0) {
          // Along the edge: its ends cut it.
          for (const Point q : {c, d}) {
            const double t = ((q.x - pa.x) * dx + (q.y - pa.y) * dy) /
                             (edge_length * edge_length);
            if (t > 0 && t < 1) cuts.push_back(t);
          }
        }
      });
    }
    // Between neighbouring cuts the edge crosses neither the outline nor the plane, so the middle
    // speaks for the whole piece. Cuts found twice, as at a shared corner, leave pieces of no
    // length, which are skipped.
    std::sort(cuts.begin(), cuts.end());
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
      const double t0 = cuts[i], t1 = cuts[i + 1];
      if (t1 - t0 < MIN_PIECE) continue;
      const double mid = (t0 + t1) / 2;
      if (ahead(mid) > HLR_TOLERANCE &&
          strictly_inside({pa.x + mid * dx, pa.y + mid * dy}, f))
        hidden.push_back({t0, t1});
    }
  }
  std::sort(hidden.begin(), hidden.end(),
            [](const Interval& p, const Interval& q) { return p.t0 < q.t0; });
  // A piece in sight narrower on the paper than the tolerance is none: it
  // is where the edge passes behind the joint of two faces that hide it, or
  // ends there (each face leaves out the points near its outline).
  const double gap = edge_length > 0
                         ? std::max(MIN_PIECE, HLR_TOLERANCE / edge_length)
                         : MIN_PIECE;
  std::vector<Interval> merged;
  for (const Interval& h : hidden) {
    if (!merged.empty() && h.t0 <= merged.back().t1 + gap)
      merged.back().t1 = std::max(merged.back().t1, h.t1);
    else
      merged.push_back(h);
  }
  if (!merged.empty()) {
    // The same gap applies at the two ends, so no sliver in sight is left beside a vertex.
    if (merged.front().t0 < gap) merged.front().t0 = 0;
    if (merged.back().t1 > 1 - gap) merged.back().t1 = 1;
  }
  return merged;
}

// Relies on faces_of_edge matching the faces, as find_faces leaves it. The facets and their grid
// are built once and serve all the edges.
std::vector<ViewPiece> view_pieces(const SolidFaces& solid,
                                   const ViewFrame& frame) {
  const WireGraph& g = solid.graph;
  const HiddenLines hlr(solid, frame);
  std::vector<std::vector<int>> faces_of(g.edges.size());
  for (int i = 0; i < static_cast<int>(solid.faces.size()); ++i)
    for (int e : solid.faces[i].edges) faces_of[e].push_back(i);

  // Which side of the edge's line a face lies on, on the paper.
  auto side = [&](int edge, int face) {
    // The face's vertex farthest from the edge's line decides. The cross product is that distance
    // times the edge's length on the paper, so the tolerance is scaled alike; an edge seen end-on
    // gives 0.
    const Vec3 a = g.vertices[g.edges[edge].a], b = g.vertices[g.edges[edge].b];
    const double ax = dot(a, frame.right), ay = dot(a, frame.up);
    const double ux = dot(b, frame.right) - ax, uy = dot(b, frame.up) - ay;
    double best = 0;
    for (const auto& loop : solid.faces[face].loops)
      for (int v : loop) {
        const Vec3 p = g.vertices[v];
        const double s =
            cross2(ux, uy, dot(p, frame.right) - ax, dot(p, frame.up) - ay);
        if (std::abs(s) > std::abs(best)) best = s;
      }
    const double scale = std::hypot(ux, uy);
    return std::abs(best) <= HLR_TOLERANCE * scale ? 0 : best > 0 ? 1 : -1;
  };

  std::vector<ViewPiece> out;
  for (int e = 0; e < static_cast<int>(g.edges.size()); ++e) {
    const Vec3 a = g.vertices[g.edges[e].a], b = g.vertices[g.edges[e].b];
    if (g.edges[e].unseen) {
      if (faces_of[e].size() != 2) continue;
      const int s1 = side(e, faces_of[e][0]), s2 = side(e, faces_of[e][1]);
      // Facets on opposite sides mean the surface runs on across the edge, so nothing is drawn. On
      // the same side it folds back there, which makes an outline; one facet seen edge-on counts
      // as an outline too.
      if (s1 * s2 < 0 || (s1 == 0 && s2 == 0)) continue;
    } else if (solid.faces_of_edge[e] != 2) {
      out.push_back({a, b, false});
      continue;
    }
    // t is the end of what has been drawn so far. A hidden part from 0.2 to 0.5 gives a piece in
    // sight up to 0.2, the hidden one, and the rest in sight. This needs the intervals sorted and
    // disjoint, as hidden_parts returns them.
    double t = 0;
    const Vec3 d = b - a;
    for (const Interval& h : hlr.hidden_parts(a, b)) {
      if (h.t0 > t + MIN_PIECE) out.push_back({a + t * d, a + h.t0 * d, false});
      out.push_back({a + h.t0 * d, a + h.t1 * d, true});
      t = h.t1;
    }
    // The last piece ends at b itself, not at a computed point, so it meets the vertex exactly.
    if (t < 1 - MIN_PIECE) out.push_back({a + t * d, b, false});
  }
  return out;
}

}  // namespace wv
