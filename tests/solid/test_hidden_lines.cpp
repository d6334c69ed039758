// The hidden pieces of the edges of solids given by their faces, in the
// four views of the drawings, against rays cast toward the viewer.
#include <gtest/gtest.h>

#include <cmath>

#include "solid/hidden_lines.h"
#include "tests/solid/brute_force.h"
#include "tests/solid/given_solids.h"

namespace wv {
namespace {

// The views of the drawing sheet: front looks along -z, plan down y, the
// right side along -x, the isometric view turned 45 degrees and tipped 35.
std::vector<std::pair<const char*, ViewFrame>> views() {
  const double yaw = 45 * M_PI / 180, pitch = 35 * M_PI / 180;
  const double ct = std::cos(yaw), st = std::sin(yaw);
  const double cp = std::cos(pitch), sp = std::sin(pitch);
  return {{"front", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
          {"plan", {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}},
          {"right", {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}},
          {"iso",
           {{ct, 0, -st}, {-st * sp, cp, -ct * sp}, {st * cp, sp, ct * cp}}}};
}

constexpr int SAMPLES_PER_PIECE = 9;

struct Tally {
  int checked = 0, hidden = 0;
};

// Every piece's sample points against the reference.
Tally check_view(const test::GivenSolid& s, const ViewFrame& view) {
  Tally tally;
  const SolidFaces found = find_faces(test::wireframe_of(s));
  for (const ViewPiece& p : view_pieces(found, view)) {
    for (int k = 0; k < SAMPLES_PER_PIECE; ++k) {
      const double t = (k + 0.5) / SAMPLES_PER_PIECE;
      const Vec3 q = p.a + t * (p.b - p.a);
      const auto expected = test::hidden_by_ray(s, q, view);
      if (!expected) continue;
      ++tally.checked;
      tally.hidden += p.hidden;
      EXPECT_EQ(p.hidden, *expected)
          << "at " << q.x << " " << q.y << " " << q.z;
    }
  }
  return tally;
}

TEST(HiddenLines, AgreeWithRaysInEveryViewOfEverySolid) {
  for (const test::GivenSolid& s : test::given_solids())
    for (const auto& [name, view] : views()) {
      SCOPED_TRACE(s.name + " " + name);
      const Tally t = check_view(s, view);
      EXPECT_GT(t.checked, 0);
    }
}

double length_of(const std::vector<ViewPiece>& pieces, bool hidden) {
  double sum = 0;
  for (const ViewPiece& p : pieces)
    if (p.hidden == hidden) sum += length(p.b - p.a);
  return sum;
}

TEST(HiddenLines, HoleIsHiddenAcrossThePlateAndSeenThroughIt) {
  // The plate 80 x 80 x 20 with the hole 40 x 40 through it along z: the
  // front view looks through the hole, the plan and the right side across
  // the plate.
  const auto plate = test::given_solids()[2];
  ASSERT_EQ(plate.name, "through hole");
  const SolidFaces found = find_faces(test::wireframe_of(plate));
  const auto all = views();
  EXPECT_EQ(length_of(view_pieces(found, all[0].second), true), 0);
  for (int v : {1, 2}) {
    SCOPED_TRACE(all[v].first);
    // The four edges of the hole along z, 20 each, are hidden; the rims'
    // edges across the view lie on the plate's outline and are seen.
    const auto pieces = view_pieces(found, all[v].second);
    EXPECT_NEAR(length_of(pieces, true), 4 * 20, 1e-6);
  }
}

TEST(HiddenLines, CylinderOutlineIsDrawnWhereTheFacetsTurnAway) {
  // The cylinder of radius 25 about the vertical line x = z = 30, with side
  // lines only at the quarters: in the isometric view, its outline lies at
  // 45 degrees between them, drawn though no line of the wireframe is
  // there.
  const auto solids = test::given_solids();
  const auto& cylinder = solids.back();
  ASSERT_EQ(cylinder.name, "cylinder");
  const SolidFaces found = find_faces(test::wireframe_of(cylinder));
  const auto iso = views()[3].second;
  int outline = 0;
  for (const ViewPiece& p : view_pieces(found, iso)) {
    const double dx = p.a.x - 30, dz = p.a.z - 30;
    const bool vertical =
        std::abs(p.a.x - p.b.x) < 1e-9 && std::abs(p.a.z - p.b.z) < 1e-9;
    // Points of the outline: where the radius is at right angles to the
    // line of sight's ground direction (1, 0, 1).
    if (vertical && !p.hidden && std::abs(dx + dz) < 1e-6) ++outline;
  }
  EXPECT_EQ(outline, 2);
}

TEST(HiddenLines, EdgesWithoutFacesAreDrawnWholeAndSeen) {
  // Two boxes touching along an edge: the faces cannot be told.
  std::vector<Seg3> wire;
  for (const auto& s : test::wireframe_of(test::given_solids()[0])) {
    wire.push_back(s);
    wire.push_back({s.a + Vec3{40, 40, 0}, s.b + Vec3{40, 40, 0}});
  }
  const SolidFaces found = find_faces(wire);
  ASSERT_TRUE(found.faces.empty());
  for (const auto& [name, view] : views()) {
    const auto pieces = view_pieces(found, view);
    EXPECT_EQ(pieces.size(), found.graph.edges.size());
    EXPECT_EQ(length_of(pieces, true), 0);
  }
}

}  // namespace
}  // namespace wv
