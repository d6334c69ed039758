// The faces found in the wireframes of solids given by their faces.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <set>
#include <tuple>

#include "solid/circle_axes.h"
#include "solid/faces.h"
#include "tests/solid/given_solids.h"

namespace wv {
namespace {

using Key = std::tuple<long, long, long>;
using FaceKey = std::set<Key>;

Key key_of(Vec3 p) {
  return {std::lround(p.x * 100), std::lround(p.y * 100),
          std::lround(p.z * 100)};
}

std::vector<Vec3> vertices_of(const test::GivenSolid& s) {
  std::vector<Vec3> out;
  for (const auto& f : s.faces)
    for (const auto& l : f)
      for (Vec3 p : l) out.push_back(p);
  return out;
}

// A face told by the solid's vertices on its outline.
FaceKey key_of_outline(const std::vector<Seg3>& outline,
                       const std::vector<Vec3>& vertices) {
  FaceKey key;
  for (Vec3 p : vertices)
    for (const Seg3& e : outline) {
      const Vec3 d = e.b - e.a;
      const double t = std::clamp(dot(p - e.a, d) / dot(d, d), 0.0, 1.0);
      if (length(e.a + t * d - p) < 1e-4) key.insert(key_of(p));
    }
  return key;
}

std::set<FaceKey> given_faces(const test::GivenSolid& s) {
  std::set<FaceKey> out;
  const auto vertices = vertices_of(s);
  for (const auto& f : s.faces) {
    std::vector<Seg3> outline;
    for (const auto& l : f)
      for (std::size_t i = 0; i < l.size(); ++i)
        outline.push_back({l[i], l[(i + 1) % l.size()]});
    out.insert(key_of_outline(outline, vertices));
  }
  return out;
}

std::set<FaceKey> found_faces(const SolidFaces& found,
                              const std::vector<Vec3>& vertices) {
  std::set<FaceKey> out;
  const WireGraph& g = found.graph;
  for (const SolidFace& f : found.faces) {
    std::vector<Seg3> outline;
    for (int e : f.edges)
      outline.push_back({g.vertices[g.edges[e].a], g.vertices[g.edges[e].b]});
    out.insert(key_of_outline(outline, vertices));
  }
  return out;
}

TEST(Faces, OfEverySolidAreExactlyTheGivenOnes) {
  for (const test::GivenSolid& s : test::given_solids()) {
    SCOPED_TRACE(s.name);
    const auto wire = test::wireframe_of(s);
    const SolidFaces found = find_faces(wire);
    EXPECT_TRUE(found.closed);
    EXPECT_TRUE(found.undecided.empty());
    EXPECT_EQ(found.faces.size(), s.faces.size());
    EXPECT_EQ(found_faces(found, vertices_of(s)), given_faces(s));
    EXPECT_EQ(found.edges_with(2), static_cast<int>(wire.size()));
    EXPECT_EQ(found.edges_with(1) + found.edges_with(0), 0);
  }
}

TEST(Faces, HoleIsAHoleOfThePlateFaceNotAFace) {
  const auto solids = test::given_solids();
  const auto& plate = solids[2];
  ASSERT_EQ(plate.name, "through hole");
  const SolidFaces found = find_faces(test::wireframe_of(plate));
  int with_hole = 0;
  for (const SolidFace& f : found.faces) with_hole += f.loops.size() == 2;
  EXPECT_EQ(with_hole, 2);  // the two sides of the plate
}

TEST(Faces, DoNotDependOnHowTheEdgesAreDrawn) {
  // The cube's edges drawn in halves, twice, and one backwards: the same
  // six faces.
  const auto cube = test::given_solids()[0];
  std::vector<Seg3> wire;
  for (const Seg3& e : test::wireframe_of(cube)) {
    const Vec3 mid = 0.5 * (e.a + e.b);
    wire.push_back({e.a, mid});
    wire.push_back({e.b, mid});
    wire.push_back({e.a, e.b});
  }
  const SolidFaces found = find_faces(wire);
  EXPECT_TRUE(found.closed);
  EXPECT_EQ(found.faces.size(), 6u);
}

std::vector<Seg3> box(Vec3 lo, Vec3 hi) {
  std::vector<Seg3> s;
  for (double y : {lo.y, hi.y})
    for (double z : {lo.z, hi.z}) s.push_back({{lo.x, y, z}, {hi.x, y, z}});
  for (double x : {lo.x, hi.x})
    for (double z : {lo.z, hi.z}) s.push_back({{x, lo.y, z}, {x, hi.y, z}});
  for (double x : {lo.x, hi.x})
    for (double y : {lo.y, hi.y}) s.push_back({{x, y, lo.z}, {x, y, hi.z}});
  return s;
}

std::vector<Seg3> joined(std::vector<Seg3> a, const std::vector<Seg3>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(Faces, OpenAndAmbiguousWireframesLeaveEdgesUndecided) {
  struct Case {
    const char* name;
    std::vector<Seg3> wire;
    std::size_t undecided;  // edges after splitting at shared vertices
  };
  const std::vector<Case> cases = {
      {"a single square",
       {{{0, 0, 0}, {10, 0, 0}},
        {{10, 0, 0}, {10, 10, 0}},
        {{10, 10, 0}, {0, 10, 0}},
        {{0, 10, 0}, {0, 0, 0}}},
       4},
      {"two boxes touching along an edge",
       joined(box({0, 0, 0}, {10, 10, 10}), box({10, 10, 0}, {20, 20, 10})),
       23},
      // Every union of the four cells fits these edges.
      {"a block of two by two cells",
       joined(
           joined(box({0, 0, 0}, {10, 10, 10}), box({10, 0, 0}, {20, 10, 10})),
           joined(box({0, 10, 0}, {10, 20, 10}),
                  box({10, 10, 0}, {20, 20, 10}))),
       33},
      {"a box without one edge",
       [] {
         auto b = box({0, 0, 0}, {10, 10, 10});
         b.pop_back();
         return b;
       }(),
       11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SolidFaces found = find_faces(c.wire);
    EXPECT_FALSE(found.closed);
    EXPECT_TRUE(found.faces.empty());
    EXPECT_EQ(found.undecided.size(), c.undecided);
    EXPECT_EQ(found.edges_with(0), static_cast<int>(c.undecided));
  }
}

TEST(Faces, AStrayLineStaysUndecidedBesideAClosedBox) {
  auto wire = box({0, 0, 0}, {10, 10, 10});
  wire.push_back({{20, 0, 0}, {30, 5, 0}});
  wire.push_back({{10, 10, 10}, {15, 15, 15}});
  const SolidFaces found = find_faces(wire);
  EXPECT_EQ(found.faces.size(), 6u);
  EXPECT_EQ(found.undecided.size(), 2u);
  EXPECT_FALSE(found.closed);
}

TEST(Faces, AnAmbiguousGridEndsWithoutFaces) {
  // Four by four by two cells: a search of every choice would not end.
  std::vector<Seg3> wire;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 2; ++k)
        wire = joined(wire, box({10.0 * i, 10.0 * j, 10.0 * k},
                                {10.0 * i + 10, 10.0 * j + 10, 10.0 * k + 10}));
  const SolidFaces found = find_faces(wire);
  EXPECT_TRUE(found.faces.empty());
  EXPECT_FALSE(found.undecided.empty());
}

}  // namespace
}  // namespace wv

namespace wv {
namespace {

TEST(CircleAxes, OfHalfAndFullCirclesOnlyOneAxisPerCylinder) {
  const auto solids = test::given_solids();
  auto axes_of = [&](const char* name) {
    for (const auto& s : solids)
      if (s.name == name)
        return circle_axes(build_wire_graph(test::wireframe_of(s)));
    return std::vector<CircleAxis>{};
  };
  EXPECT_TRUE(axes_of("cube").empty());
  // The half cylinder: radius 40 about (40, 0), from z = 0 to z = 60.
  const auto half = axes_of("half cylinder");
  ASSERT_EQ(half.size(), 1u);
  EXPECT_NEAR(half[0].radius, 40, 1e-6);
  EXPECT_NEAR(std::abs(half[0].direction.z), 1, 1e-9);
  EXPECT_NEAR(std::abs(half[0].to.z - half[0].from.z), 60, 1e-6);
  EXPECT_NEAR(half[0].from.x, 40, 1e-6);
  EXPECT_NEAR(half[0].from.y, 0, 1e-6);
  // The cylinder: radius 25 about x = z = 30, from y = 0 to y = 50.
  const auto full = axes_of("cylinder");
  ASSERT_EQ(full.size(), 1u);
  EXPECT_NEAR(full[0].radius, 25, 1e-6);
  EXPECT_NEAR(std::abs(full[0].to.y - full[0].from.y), 50, 1e-6);
  EXPECT_NEAR(full[0].from.x, 30, 1e-6);
  EXPECT_NEAR(full[0].from.z, 30, 1e-6);
}

TEST(CircleAxes, AQuarterArcHasNone) {
  // A rounded corner: a quarter circle of five chords.
  std::vector<Seg3> wire;
  for (int i = 0; i < 5; ++i) {
    const double a0 = i * M_PI / 10, a1 = (i + 1) * M_PI / 10;
    wire.push_back({{10 * std::cos(a0), 10 * std::sin(a0), 0},
                    {10 * std::cos(a1), 10 * std::sin(a1), 0}});
  }
  wire.push_back({{10, 0, 0}, {0, 0, 0}});
  wire.push_back({{0, 0, 0}, {0, 10, 0}});
  wire.push_back({{10, 0, 0}, {10, 0, 5}});
  wire.push_back({{0, 10, 0}, {0, 10, 5}});
  ASSERT_EQ(build_wire_graph(wire).arcs.size(), 1u);
  EXPECT_TRUE(circle_axes(build_wire_graph(wire)).empty());
}

}  // namespace
}  // namespace wv

namespace wv {
namespace {

TEST(Faces, OfConvexSolidsPointAwayFromTheirMiddle) {
  for (const test::GivenSolid& s : test::given_solids()) {
    if (s.name != "cube" && s.name != "wedge" && s.name != "pyramid" &&
        s.name != "cylinder")
      continue;
    SCOPED_TRACE(s.name);
    const SolidFaces found = find_faces(test::wireframe_of(s));
    const auto& v = found.graph.vertices;
    Vec3 middle{};
    for (Vec3 p : v) middle = middle + (1.0 / v.size()) * p;
    for (const SolidFace& f : found.faces) {
      EXPECT_TRUE(f.outward);
      Vec3 centre{};
      for (int i : f.loops[0])
        centre = centre + (1.0 / f.loops[0].size()) * v[i];
      EXPECT_GT(dot(f.normal, centre - middle), 0);
    }
  }
}

}  // namespace
}  // namespace wv

namespace wv {
namespace {

TEST(Faces, UndecidedSegmentsAreNamedByTheirNumber) {
  // A closed cube drawn first, then a stray line and a line that runs
  // along one of the cube's edges and on past it (split there: its part
  // on the edge is decided, the part past it is not).
  auto wire = test::wireframe_of(test::given_solids()[0]);
  const int n = static_cast<int>(wire.size());
  wire.push_back({{100, 0, 0}, {110, 0, 0}});
  wire.push_back({{0, 0, 0}, {60, 0, 0}});
  const SolidFaces found = find_faces(wire);
  EXPECT_EQ(found.faces.size(), 6u);
  EXPECT_EQ(found.undecided_segments(), (std::vector<int>{n, n + 1}));
}

}  // namespace
}  // namespace wv
