// The reference of the hidden-line tests: a point is hidden when the ray
// from it toward the viewer passes through one of the given faces. Points
// whose ray grazes a face's outline are not told (they lie where a line
// changes from seen to hidden, or behind an outline).
#pragma once

#include <cmath>
#include <optional>

#include "solid/hidden_lines.h"
#include "tests/solid/given_solids.h"

namespace wv::test {

// Closer than this (mm) to an outline is a graze.
constexpr double GRAZE = 0.01;

inline double distance_to_segment(Vec3 p, Vec3 a, Vec3 b) {
  const Vec3 d = b - a;
  double t = dot(p - a, d) / dot(d, d);
  t = std::clamp(t, 0.0, 1.0);
  return length(a + t * d - p);
}

// Hidden, seen, or nothing when the ray grazes an outline.
inline std::optional<bool> hidden_by_ray(const GivenSolid& s, Vec3 p,
                                         const ViewFrame& view) {
  bool hidden = false;
  for (const Face& f : s.faces) {
    const Loop& outer = f[0];
    Vec3 n{};
    for (std::size_t i = 1; i + 1 < outer.size() && length(n) < 1e-9; ++i)
      n = cross(outer[i] - outer[0], outer[i + 1] - outer[0]);
    n = unit(n);
    const double facing = dot(n, view.toward);
    if (std::abs(facing) < 1e-9) continue;  // seen edge-on
    const double s_along = dot(n, outer[0] - p) / facing;
    const Vec3 hit = p + s_along * view.toward;
    double nearest = 1e9;
    for (const Loop& l : f)
      for (std::size_t i = 0; i < l.size(); ++i)
        nearest = std::min(
            nearest, distance_to_segment(hit, l[i], l[(i + 1) % l.size()]));
    if (s_along <= GRAZE) continue;  // behind the point, or the point's own
    if (nearest < GRAZE) return std::nullopt;
    // Inside: count crossings in the plane of the two axes the normal
    // leans on least.
    const double ax = std::abs(n.x), ay = std::abs(n.y), az = std::abs(n.z);
    auto uv = [&](Vec3 q) {
      if (ax >= ay && ax >= az) return std::pair{q.y, q.z};
      if (ay >= az) return std::pair{q.x, q.z};
      return std::pair{q.x, q.y};
    };
    const auto [hu, hv] = uv(hit);
    bool in = false;
    for (const Loop& l : f)
      for (std::size_t i = 0, j = l.size() - 1; i < l.size(); j = i++) {
        const auto [au, av] = uv(l[i]);
        const auto [bu, bv] = uv(l[j]);
        if ((av > hv) != (bv > hv) &&
            hu < (bu - au) * (hv - av) / (bv - av) + au)
          in = !in;
      }
    if (in) hidden = true;
  }
  return hidden;
}

}  // namespace wv::test
