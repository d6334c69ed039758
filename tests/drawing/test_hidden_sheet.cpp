// The line types on the sheet: hidden edges dashed thin on their own
// layers, centre lines of the circles, and the sheet of a wireframe without
// faces as it was.
#include <gtest/gtest.h>

#include <cmath>

#include "drawing/sheet.h"
#include "solids.h"

namespace wv {
namespace {

Sheet sheet_of(const std::vector<Segment3d>& model, SheetOptions options = {}) {
  Sheet sheet;
  std::string error;
  EXPECT_TRUE(make_sheet(model, options, sheet, error)) << error;
  return sheet;
}

std::vector<PaperLine> on_layer(const Sheet& s, Layer layer) {
  std::vector<PaperLine> out;
  for (const PaperLine& l : s.lines)
    if (l.layer == layer) out.push_back(l);
  return out;
}

double length_of(const PaperLine& l) {
  return std::hypot(l.b.x - l.a.x, l.b.y - l.a.y);
}

// The plate 80 x 80, 20 thick along z, with the hole 40 x 40 through it.
std::vector<Segment3d> plate() {
  auto s = test::box_edges(80, 80, 20);
  for (Segment3d e : test::box_edges(40, 40, 20)) {
    e.a.x += 20, e.a.y += 20, e.b.x += 20, e.b.y += 20;
    s.push_back(e);
  }
  return s;
}

TEST(HiddenSheet, HoleWallsAreDashedThinAcrossThePlate) {
  const Sheet s = sheet_of(plate());
  EXPECT_EQ(s.faces_found, 10);  // 4 sides, the 2 faces, 4 walls of the hole
  EXPECT_EQ(s.undecided_edges, 0);
  EXPECT_TRUE(on_layer(s, Layer::front_hidden).empty());
  const double k = s.scale.factor();
  for (Layer layer : {Layer::plan_hidden, Layer::right_hidden}) {
    const auto hidden = on_layer(s, layer);
    ASSERT_EQ(hidden.size(), 2u);
    for (const PaperLine& l : hidden) {
      EXPECT_EQ(l.type, LineType::hidden);
      EXPECT_EQ(l.stroke, Stroke::thin);
      EXPECT_NEAR(length_of(l), 20 * k, 1e-6);
    }
  }
  // The plan view's outline is drawn in sight, not as hidden.
  for (const PaperLine& l : on_layer(s, Layer::plan))
    EXPECT_EQ(l.type, LineType::continuous);
}

TEST(HiddenSheet, OmitLeavesThemOutAndSolidDrawsTheWireframe) {
  SheetOptions omit, solid;
  omit.hidden = HiddenStyle::omit;
  solid.hidden = HiddenStyle::solid;
  const Sheet o = sheet_of(plate(), omit);
  const Sheet w = sheet_of(plate(), solid);
  for (const Sheet* s : {&o, &w})
    for (const PaperLine& l : s->lines) EXPECT_EQ(l.type, LineType::continuous);
  // The hole's rim lies on the plan's outline: drawn once, in sight.
  EXPECT_EQ(on_layer(o, Layer::plan).size(), 4u);
  // As the wireframe: the walls' edges too.
  EXPECT_EQ(on_layer(w, Layer::plan).size(), 6u);
}

bool same_lines(const Sheet& a, const Sheet& b) {
  if (a.lines.size() != b.lines.size()) return false;
  for (std::size_t i = 0; i < a.lines.size(); ++i) {
    const PaperLine &p = a.lines[i], &q = b.lines[i];
    if (p.a.x != q.a.x || p.a.y != q.a.y || p.b.x != q.b.x || p.b.y != q.b.y ||
        p.layer != q.layer || p.stroke != q.stroke || p.type != q.type)
      return false;
  }
  return true;
}

TEST(HiddenSheet, AWireframeWithoutFacesIsDrawnAsBefore) {
  auto open_box = test::box_edges(60, 30, 20);
  open_box.pop_back();
  SheetOptions solid;
  solid.hidden = HiddenStyle::solid;
  const Sheet dashed = sheet_of(open_box);
  EXPECT_EQ(dashed.faces_found, 0);
  EXPECT_EQ(dashed.undecided_edges, 11);
  EXPECT_TRUE(same_lines(dashed, sheet_of(open_box, solid)));
}

// A cylinder of radius 25 about the vertical x = z = 30, 50 high, sixteen
// chords, side lines at the quarters.
std::vector<Segment3d> cylinder() {
  std::vector<Segment3d> s;
  auto at = [](int i, double y) {
    const double a = i * M_PI / 8;
    return Point3d{30 + 25 * std::cos(a), y, 30 + 25 * std::sin(a)};
  };
  for (int i = 0; i < 16; ++i) {
    s.push_back({at(i, 0), at(i + 1, 0)});
    s.push_back({at(i, 50), at(i + 1, 50)});
    if (i % 4 == 0) s.push_back({at(i, 0), at(i, 50)});
  }
  return s;
}

TEST(HiddenSheet, CentreLinesCrossInThePlanAndRunAlongTheAxisBeside) {
  const Sheet s = sheet_of(cylinder());
  const double k = s.scale.factor();
  const auto plan = on_layer(s, Layer::plan_centre);
  ASSERT_EQ(plan.size(), 2u);
  const PlacedView& p = s.view(ViewKind::plan);
  // Plan coordinates (x, -z): the centre at (30, -30).
  const Vec2 c{p.origin.x + 30 * k, p.origin.y - 30 * k};
  for (const PaperLine& l : plan) {
    EXPECT_EQ(l.type, LineType::centre);
    EXPECT_EQ(l.stroke, Stroke::thin);
    EXPECT_NEAR(length_of(l), 50 * k + 2 * CENTRE_LINE_EXTENSION, 1e-6);
    EXPECT_NEAR((l.a.x + l.b.x) / 2, c.x, 1e-6);
    EXPECT_NEAR((l.a.y + l.b.y) / 2, c.y, 1e-6);
  }
  // In the front view the axis lies on the side line at the front: only
  // the parts past the end circles are left.
  const auto front = on_layer(s, Layer::front_centre);
  ASSERT_EQ(front.size(), 2u);
  for (const PaperLine& l : front) {
    EXPECT_NEAR(length_of(l), CENTRE_LINE_EXTENSION, 1e-6);
    EXPECT_NEAR(l.a.x, s.view(ViewKind::front).origin.x + 30 * k, 1e-6);
  }
  // The isometric view sees the axis at a slant: none.
  EXPECT_TRUE(on_layer(s, Layer::iso_centre).empty());
}

}  // namespace
}  // namespace wv
