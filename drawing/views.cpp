#include "drawing/views.h"

#include <algorithm>
#include <cmath>

namespace wv {
namespace {

constexpr double DEG = 3.14159265358979323846 / 180;
// Shorter than this (mm) is a point seen end-on.
constexpr double MIN_LENGTH = 1e-6;
// Directions closer than this (radians) and offsets closer than this (mm)
// are one line; the model's points are floats, so copies of one edge at
// another depth agree to far better than this.
constexpr double ANGLE_TOLERANCE = 1e-6;
constexpr double OFFSET_TOLERANCE = 1e-4;

// A line in the form the grouping needs: its direction angle in [0, pi),
// its signed distance from the origin, and its ends ordered along it.
struct LineKey {
  double angle = 0, offset = 0;
  double t1 = 0, t2 = 0;
  Vec2 p1, p2;  // the ends at t1 and t2
};

LineKey key_of(const Line2& line) {
  double dx = line.b.x - line.a.x, dy = line.b.y - line.a.y;
  const double length = std::hypot(dx, dy);
  dx /= length;
  dy /= length;
  double angle = std::atan2(dy, dx);
  if (angle < 0) angle += 3.14159265358979323846;
  if (angle >= 3.14159265358979323846 - ANGLE_TOLERANCE / 2) angle = 0;
  // Direction of the canonical angle, so that every line of a group
  // measures its ends along the same axis.
  const double cx = std::cos(angle), cy = std::sin(angle);
  LineKey k;
  k.angle = angle;
  k.offset = cx * line.a.y - cy * line.a.x;
  const double ta = cx * line.a.x + cy * line.a.y;
  const double tb = cx * line.b.x + cy * line.b.y;
  if (ta <= tb) {
    k.t1 = ta, k.t2 = tb, k.p1 = line.a, k.p2 = line.b;
  } else {
    k.t1 = tb, k.t2 = ta, k.p1 = line.b, k.p2 = line.a;
  }
  return k;
}

// Merge the overlapping intervals of one line.
void merge_line(std::vector<LineKey>& group, std::vector<Line2>& out) {
  std::sort(group.begin(), group.end(), [](const LineKey& a, const LineKey& b) {
    return a.t1 != b.t1 ? a.t1 < b.t1 : a.t2 < b.t2;
  });
  LineKey current = group.front();
  for (std::size_t i = 1; i < group.size(); ++i) {
    const LineKey& next = group[i];
    if (next.t1 < current.t2 - OFFSET_TOLERANCE ||
        (std::abs(next.t1 - current.t1) <= OFFSET_TOLERANCE &&
         std::abs(next.t2 - current.t2) <= OFFSET_TOLERANCE)) {
      if (next.t2 > current.t2) {
        current.t2 = next.t2;
        current.p2 = next.p2;
      }
      continue;
    }
    out.push_back({current.p1, current.p2});
    current = next;
  }
  out.push_back({current.p1, current.p2});
}

// Split keys sorted by one value into runs whose neighbours lie within the
// tolerance.
template <typename Value>
std::vector<std::vector<LineKey>> runs(std::vector<LineKey> keys, Value value,
                                       double tolerance) {
  std::sort(keys.begin(), keys.end(), [&](const LineKey& a, const LineKey& b) {
    return value(a) < value(b);
  });
  std::vector<std::vector<LineKey>> out;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i == 0 || value(keys[i]) - value(keys[i - 1]) > tolerance)
      out.emplace_back();
    out.back().push_back(keys[i]);
  }
  return out;
}

}  // namespace

Vec2 project(ViewKind view, const Point3d& p) {
  switch (view) {
    case ViewKind::front:
      return {p.x, p.y};
    case ViewKind::plan:
      return {p.x, -p.z};
    case ViewKind::right:
      return {-p.z, p.y};
    case ViewKind::iso: {
      const double ct = std::cos(ISO_YAW_DEG * DEG);
      const double st = std::sin(ISO_YAW_DEG * DEG);
      const double cp = std::cos(ISO_PITCH_DEG * DEG);
      const double sp = std::sin(ISO_PITCH_DEG * DEG);
      const double x1 = p.x * ct - p.z * st;
      const double z1 = p.x * st + p.z * ct;
      return {x1, p.y * cp - z1 * sp};
    }
  }
  return {};
}

ViewFrame view_frame(ViewKind view) {
  switch (view) {
    case ViewKind::front:
      return {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    case ViewKind::plan:
      return {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}};
    case ViewKind::right:
      return {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}};
    case ViewKind::iso:
      break;
  }
  const double ct = std::cos(ISO_YAW_DEG * DEG),
               st = std::sin(ISO_YAW_DEG * DEG);
  const double cp = std::cos(ISO_PITCH_DEG * DEG);
  const double sp = std::sin(ISO_PITCH_DEG * DEG);
  return {{ct, 0, -st}, {-st * sp, cp, -ct * sp}, {st * cp, sp, ct * cp}};
}

std::vector<Line2> centre_lines(ViewKind view,
                                const std::vector<CircleAxis>& axes,
                                double extend) {
  // An axis this close to the line of sight (or to the paper) is seen
  // along (or across).
  constexpr double ALIGNED = 1e-6;
  const ViewFrame f = view_frame(view);
  std::vector<Line2> out;
  auto at = [&](Vec3 p) { return project(view, {p.x, p.y, p.z}); };
  for (const CircleAxis& a : axes) {
    const double along = std::abs(dot(a.direction, f.toward));
    if (along > 1 - ALIGNED) {
      // Across the circle's points (a half circle's lines stop short on
      // its open side).
      const Vec2 c = at(a.from);
      Box2 b{c.x, c.y, c.x, c.y};
      for (Vec3 p : a.rim) {
        const Vec2 q = at(p);
        b = {std::min(b.x1, q.x), std::min(b.y1, q.y), std::max(b.x2, q.x),
             std::max(b.y2, q.y)};
      }
      out.push_back({{b.x1 - extend, c.y}, {b.x2 + extend, c.y}});
      out.push_back({{c.x, b.y1 - extend}, {c.x, b.y2 + extend}});
    } else if (along < ALIGNED) {
      const Vec2 p = at(a.from), q = at(a.to);
      const double dx = q.x - p.x, dy = q.y - p.y;
      const double len = std::hypot(dx, dy);
      if (len < MIN_LENGTH) continue;
      const double ux = dx / len * extend, uy = dy / len * extend;
      out.push_back({{p.x - ux, p.y - uy}, {q.x + ux, q.y + uy}});
    }
  }
  return out;
}

std::vector<Seg3> solid_segments(const std::vector<Segment3d>& model) {
  std::vector<Seg3> out;
  out.reserve(model.size());
  for (const Segment3d& s : model)
    out.push_back({{s.a.x, s.a.y, s.a.z}, {s.b.x, s.b.y, s.b.z}});
  return out;
}

std::vector<Line2> uncovered_parts(const std::vector<Line2>& lines,
                                   const std::vector<Line2>& cover) {
  std::vector<LineKey> covers;
  for (const Line2& c : cover)
    if (std::hypot(c.b.x - c.a.x, c.b.y - c.a.y) >= MIN_LENGTH)
      covers.push_back(key_of(c));
  std::vector<Line2> out;
  for (const Line2& l : lines) {
    if (std::hypot(l.b.x - l.a.x, l.b.y - l.a.y) < MIN_LENGTH) continue;
    const LineKey k = key_of(l);
    std::vector<std::pair<double, double>> left = {{k.t1, k.t2}};
    for (const LineKey& c : covers) {
      if (std::abs(c.angle - k.angle) > ANGLE_TOLERANCE ||
          std::abs(c.offset - k.offset) > OFFSET_TOLERANCE)
        continue;
      std::vector<std::pair<double, double>> next;
      for (const auto& [t1, t2] : left) {
        if (c.t2 <= t1 || c.t1 >= t2) {
          next.push_back({t1, t2});
          continue;
        }
        if (c.t1 > t1) next.push_back({t1, c.t1});
        if (c.t2 < t2) next.push_back({c.t2, t2});
      }
      left = std::move(next);
    }
    const double cx = std::cos(k.angle), cy = std::sin(k.angle);
    for (const auto& [t1, t2] : left)
      if (t2 - t1 >= OFFSET_TOLERANCE)
        out.push_back({{t1 * cx - k.offset * cy, t1 * cy + k.offset * cx},
                       {t2 * cx - k.offset * cy, t2 * cy + k.offset * cx}});
  }
  return out;
}

ProjectedView project_solid_view(ViewKind view,
                                 const std::vector<Segment3d>& model,
                                 const SolidFaces& solid) {
  ProjectedView out = project_view(view, model);
  std::vector<Line2> seen, hidden;
  for (const ViewPiece& p : view_pieces(solid, view_frame(view))) {
    const Line2 l{project(view, {p.a.x, p.a.y, p.a.z}),
                  project(view, {p.b.x, p.b.y, p.b.z})};
    (p.hidden ? hidden : seen).push_back(l);
  }
  out.lines = dedup_lines(seen);
  out.hidden = uncovered_parts(dedup_lines(hidden), out.lines);
  return out;
}

std::vector<Line2> dedup_lines(const std::vector<Line2>& lines) {
  std::vector<LineKey> keys;
  keys.reserve(lines.size());
  for (const Line2& l : lines)
    if (std::hypot(l.b.x - l.a.x, l.b.y - l.a.y) >= MIN_LENGTH)
      keys.push_back(key_of(l));
  std::vector<Line2> out;
  for (auto& by_angle : runs(
           std::move(keys), [](const LineKey& k) { return k.angle; },
           ANGLE_TOLERANCE))
    for (auto& by_offset : runs(
             std::move(by_angle), [](const LineKey& k) { return k.offset; },
             OFFSET_TOLERANCE))
      merge_line(by_offset, out);
  return out;
}

ProjectedView project_view(ViewKind view, const std::vector<Segment3d>& model) {
  ProjectedView out;
  out.kind = view;
  std::vector<Line2> lines;
  lines.reserve(model.size());
  bool first = true;
  auto extend = [&](const Vec2& p) {
    if (first) {
      out.box = {p.x, p.y, p.x, p.y};
      first = false;
      return;
    }
    out.box.x1 = std::min(out.box.x1, p.x);
    out.box.y1 = std::min(out.box.y1, p.y);
    out.box.x2 = std::max(out.box.x2, p.x);
    out.box.y2 = std::max(out.box.y2, p.y);
  };
  for (const Segment3d& s : model) {
    const Line2 l{project(view, s.a), project(view, s.b)};
    extend(l.a);
    extend(l.b);
    lines.push_back(l);
  }
  out.lines = dedup_lines(lines);
  return out;
}

}  // namespace wv
