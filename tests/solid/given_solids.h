// Solids given by their faces, for the tests of the faces and the hidden
// lines: the wireframe is made from the faces, so the answer expected of
// the unit is known before the unit runs.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "solid/vec3.h"

namespace wv::test {

using Loop = std::vector<Vec3>;
using Face = std::vector<Loop>;  // [0] outer, the others holes

struct GivenSolid {
  std::string name;
  std::vector<Face> faces;
  // Edges of facets of a curved surface that the wireframe leaves out.
  std::vector<Seg3> unseen;
};

struct P2 {
  double u = 0, v = 0;
};
using Profile = std::vector<P2>;

enum class Along { x, y, z };

// The profile's (u, v) at depth w, laid along the given axis.
inline Vec3 place(P2 p, double w, Along along) {
  switch (along) {
    case Along::x:
      return {w, p.v, p.u};
    case Along::y:
      return {p.u, w, p.v};
    case Along::z:
      break;
  }
  return {p.u, p.v, w};
}

// A prism: the profile (outer loop, then holes) from depth 0 to depth;
// the side edges at the profile points listed in unseen_at (of the outer
// loop) are not in the wireframe.
inline GivenSolid extrude(std::string name, const std::vector<Profile>& profile,
                          double depth, Along along,
                          const std::vector<int>& unseen_at = {}) {
  GivenSolid s;
  s.name = std::move(name);
  for (double w : {0.0, depth}) {
    Face cap;
    for (const Profile& loop : profile) {
      Loop l;
      for (P2 p : loop) l.push_back(place(p, w, along));
      cap.push_back(l);
    }
    s.faces.push_back(cap);
  }
  for (const Profile& loop : profile)
    for (std::size_t i = 0; i < loop.size(); ++i) {
      const P2 a = loop[i], b = loop[(i + 1) % loop.size()];
      s.faces.push_back({{place(a, 0, along), place(b, 0, along),
                          place(b, depth, along), place(a, depth, along)}});
    }
  for (int i : unseen_at)
    s.unseen.push_back(
        {place(profile[0][i], 0, along), place(profile[0][i], depth, along)});
  return s;
}

inline Profile arc_points(P2 centre, double r, double from_deg, double to_deg,
                          int chords) {
  Profile p;
  for (int i = 0; i <= chords; ++i) {
    const double a = (from_deg + (to_deg - from_deg) * i / chords) * M_PI / 180;
    p.push_back({centre.u + r * std::cos(a), centre.v + r * std::sin(a)});
  }
  return p;
}

inline std::vector<GivenSolid> given_solids() {
  std::vector<GivenSolid> out;
  out.push_back(
      extrude("cube", {{{0, 0}, {40, 0}, {40, 40}, {0, 40}}}, 40, Along::z));
  out.push_back(extrude(
      "L-block", {{{0, 0}, {60, 0}, {60, 20}, {20, 20}, {20, 50}, {0, 50}}}, 30,
      Along::z));
  out.push_back(extrude("through hole",
                        {{{0, 0}, {80, 0}, {80, 80}, {0, 80}},
                         {{20, 20}, {60, 20}, {60, 60}, {20, 60}}},
                        20, Along::z));
  out.push_back(extrude("notched block",
                        {{{0, 0},
                          {60, 0},
                          {60, 30},
                          {40, 30},
                          {40, 15},
                          {20, 15},
                          {20, 30},
                          {0, 30}}},
                        40, Along::x));
  out.push_back(extrude("wedge", {{{0, 0}, {50, 0}, {0, 30}}}, 40, Along::z));
  out.push_back(extrude("stepped block",
                        {{{0, 0},
                          {60, 0},
                          {60, 15},
                          {40, 15},
                          {40, 30},
                          {20, 30},
                          {20, 45},
                          {0, 45}}},
                        30, Along::y));
  {
    // Base square 0..40 at y = 0, apex above its centre.
    const Vec3 a{0, 0, 0}, b{40, 0, 0}, c{40, 0, 40}, d{0, 0, 40},
        top{20, 30, 20};
    out.push_back({"pyramid",
                   {{{a, b, c, d}},
                    {{a, b, top}},
                    {{b, c, top}},
                    {{c, d, top}},
                    {{d, a, top}}},
                   {}});
  }
  {
    // Eight chords from (80, 0) over the top to (0, 0), the diameter
    // closing it; side lines only at the ends of the arc.
    const Profile half = arc_points({40, 0}, 40, 0, 180, 8);
    out.push_back(
        extrude("half cylinder", {half}, 60, Along::z, {1, 2, 3, 4, 5, 6, 7}));
  }
  {
    // Sixteen chords, side lines at the quarters; axis vertical (y).
    Profile circle = arc_points({30, 30}, 25, 0, 360, 16);
    circle.pop_back();
    out.push_back(extrude("cylinder", {circle}, 50, Along::y,
                          {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15}));
  }
  return out;
}

inline bool same_segment(const Seg3& p, const Seg3& q) {
  auto near = [](Vec3 a, Vec3 b) { return length(a - b) < 1e-6; };
  return (near(p.a, q.a) && near(p.b, q.b)) ||
         (near(p.a, q.b) && near(p.b, q.a));
}

// Every side of every loop once, without the unseen ones.
inline std::vector<Seg3> wireframe_of(const GivenSolid& s) {
  std::vector<Seg3> out;
  for (const Face& f : s.faces)
    for (const Loop& l : f)
      for (std::size_t i = 0; i < l.size(); ++i) {
        const Seg3 e{l[i], l[(i + 1) % l.size()]};
        auto same = [&](const Seg3& o) { return same_segment(o, e); };
        if (std::none_of(out.begin(), out.end(), same) &&
            std::none_of(s.unseen.begin(), s.unseen.end(), same))
          out.push_back(e);
      }
  return out;
}

}  // namespace wv::test
