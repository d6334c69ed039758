#include "exercise/edge_set.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace wv {
namespace {

// The tolerance with a little room for the rounding of single-precision
// coordinates (10.01 - 10 is not exactly 0.01 in floats).
constexpr double TOL = EDGE_TOLERANCE_MM + 1e-6;
// Segments on one line have (nearly) the same foot point, the point of the
// line closest to the origin; only segments whose feet are this close are
// tested further.
constexpr double FOOT_WINDOW = 5 * TOL;

struct Vec {
  double x = 0, y = 0, z = 0;
};

Vec vec(const EdgePoint& p) { return {p.x, p.y, p.z}; }
Vec operator-(const Vec& a, const Vec& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator*(double s, const Vec& v) { return {s * v.x, s * v.y, s * v.z}; }
double dot(const Vec& a, const Vec& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
bool within(const Vec& v, double tol) {
  return std::fabs(v.x) <= tol && std::fabs(v.y) <= tol &&
         std::fabs(v.z) <= tol;
}

// A segment of positive length on its line: unit direction and foot point.
struct LinePiece {
  Edge edge;
  Vec start, dir, foot;
};

LinePiece piece_of(const Edge& e) {
  LinePiece p{e, vec(e.a), {}, {}};
  const Vec d = vec(e.b) - p.start;
  p.dir = (1.0 / std::sqrt(dot(d, d))) * d;
  p.foot = p.start - dot(p.start, p.dir) * p.dir;
  return p;
}

// The offset of point q from the line of piece p, perpendicular to it.
Vec off_line(const LinePiece& p, const Vec& q) {
  const Vec r = q - p.start;
  return r - dot(r, p.dir) * p.dir;
}

bool collinear(const LinePiece& p, const LinePiece& q) {
  return within(p.foot - q.foot, FOOT_WINDOW) &&
         within(off_line(p, vec(q.edge.a)), TOL) &&
         within(off_line(p, vec(q.edge.b)), TOL);
}

int find_root(std::vector<int>& parent, int i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

// One segment as an interval of the parameter along a line's direction.
struct Interval {
  double lo_t, hi_t;
  EdgePoint lo, hi;
};

// Merge the intervals of one line that overlap or touch; append the edges.
void merge_line(std::vector<Interval>& spans, std::vector<Edge>& out) {
  std::sort(
      spans.begin(), spans.end(),
      [](const Interval& a, const Interval& b) { return a.lo_t < b.lo_t; });
  Interval run = spans.front();
  for (std::size_t i = 1; i < spans.size(); ++i) {
    const Interval& s = spans[i];
    if (s.lo_t <= run.hi_t + TOL) {
      if (s.hi_t > run.hi_t) {
        run.hi_t = s.hi_t;
        run.hi = s.hi;
      }
    } else {
      out.push_back({run.lo, run.hi});
      run = s;
    }
  }
  out.push_back({run.lo, run.hi});
}

}  // namespace

std::vector<Edge> edges_of(const WireModel& model) {
  const int n = std::clamp(static_cast<int>(std::lround(model.segment_count)),
                           0, MAX_SEGMENTS);
  std::vector<Edge> edges;
  edges.reserve(n);
  for (int k = 1; k <= n; ++k) {
    edges.push_back(
        {{model.model_x[2 * k - 1], model.model_y[2 * k - 1],
          model.model_z[2 * k - 1]},
         {model.model_x[2 * k], model.model_y[2 * k], model.model_z[2 * k]}});
  }
  return edges;
}

bool same_point(const EdgePoint& p, const EdgePoint& q) {
  return within(vec(p) - vec(q), TOL);
}

std::vector<Edge> canonical_edges(const std::vector<Edge>& segments) {
  std::vector<LinePiece> pieces;
  pieces.reserve(segments.size());
  for (const Edge& e : segments) {
    if (!same_point(e.a, e.b)) pieces.push_back(piece_of(e));
  }
  const int n = static_cast<int>(pieces.size());

  // Group the pieces by line: sorted by the foot's x, only neighbours within
  // the window can share a line.
  std::vector<int> by_foot(n);
  std::iota(by_foot.begin(), by_foot.end(), 0);
  std::sort(by_foot.begin(), by_foot.end(),
            [&](int a, int b) { return pieces[a].foot.x < pieces[b].foot.x; });
  std::vector<int> parent(n);
  std::iota(parent.begin(), parent.end(), 0);
  for (int i = 0; i < n; ++i) {
    const LinePiece& p = pieces[by_foot[i]];
    for (int j = i + 1; j < n; ++j) {
      const LinePiece& q = pieces[by_foot[j]];
      if (q.foot.x - p.foot.x > FOOT_WINDOW) break;
      if (collinear(p, q)) {
        parent[find_root(parent, by_foot[j])] = find_root(parent, by_foot[i]);
      }
    }
  }

  // Every line's pieces as intervals along the direction of its root piece.
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::vector<int> root(n);
  for (int i = 0; i < n; ++i) root[i] = find_root(parent, i);
  std::sort(order.begin(), order.end(),
            [&](int a, int b) { return root[a] < root[b]; });
  std::vector<Edge> out;
  std::vector<Interval> spans;
  for (int i = 0; i < n;) {
    const int line = root[order[i]];
    const Vec& dir = pieces[line].dir;
    spans.clear();
    for (; i < n && root[order[i]] == line; ++i) {
      const Edge& e = pieces[order[i]].edge;
      const double ta = dot(vec(e.a), dir), tb = dot(vec(e.b), dir);
      spans.push_back(ta <= tb ? Interval{ta, tb, e.a, e.b}
                               : Interval{tb, ta, e.b, e.a});
    }
    merge_line(spans, out);
  }
  return out;
}

EdgePoint smallest_corner(const std::vector<Edge>& edges) {
  if (edges.empty()) return {};
  EdgePoint c = edges.front().a;
  for (const Edge& e : edges) {
    for (const EdgePoint& p : {e.a, e.b}) {
      c.x = std::min(c.x, p.x);
      c.y = std::min(c.y, p.y);
      c.z = std::min(c.z, p.z);
    }
  }
  return c;
}

}  // namespace wv
