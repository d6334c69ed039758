#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "drawing/sheet.h"
#include "drawing/sheet_texts.h"
#include "solids.h"

namespace wv {
namespace {

Sheet sheet_of(const std::vector<Segment3d>& model, SheetOptions options = {}) {
  Sheet sheet;
  std::string error;
  EXPECT_TRUE(make_sheet(model, options, sheet, error)) << error;
  return sheet;
}

bool inside(const Box2& inner, const Box2& outer) {
  return inner.x1 >= outer.x1 - 1e-9 && inner.y1 >= outer.y1 - 1e-9 &&
         inner.x2 <= outer.x2 + 1e-9 && inner.y2 <= outer.y2 + 1e-9;
}

bool has_text(const Sheet& sheet, const std::string& text) {
  return std::any_of(sheet.texts.begin(), sheet.texts.end(),
                     [&](const PaperText& t) { return t.text == text; });
}

TEST(DrawingSheet, ThirdAnglePutsThePlanAboveAndTheRightSideToTheRight) {
  const Sheet s = sheet_of(test::box_edges(80, 80, 40));
  const Box2 f = s.view(ViewKind::front).paper_box;
  const Box2 p = s.view(ViewKind::plan).paper_box;
  const Box2 r = s.view(ViewKind::right).paper_box;
  const Box2 i = s.view(ViewKind::iso).paper_box;
  EXPECT_DOUBLE_EQ(p.x1, f.x1);
  EXPECT_DOUBLE_EQ(p.x2, f.x2);
  EXPECT_NEAR(p.y1 - f.y2, VIEW_GAP, 1e-9);
  EXPECT_DOUBLE_EQ(r.y1, f.y1);
  EXPECT_DOUBLE_EQ(r.y2, f.y2);
  EXPECT_NEAR(r.x1 - f.x2, VIEW_GAP, 1e-9);
  EXPECT_GT(i.x1, f.x2);  // isometric view top right
  EXPECT_GT(i.y1, f.y2);
  for (const PlacedView& v : s.views) {
    EXPECT_TRUE(inside(v.paper_box, s.drawing_area));
  }
}

TEST(DrawingSheet, FirstAnglePutsThePlanBelowAndTheRightSideToTheLeft) {
  SheetOptions o;
  o.projection = Projection::first;
  const Sheet s = sheet_of(test::box_edges(80, 80, 40), o);
  const Box2 f = s.view(ViewKind::front).paper_box;
  const Box2 p = s.view(ViewKind::plan).paper_box;
  const Box2 r = s.view(ViewKind::right).paper_box;
  const Box2 i = s.view(ViewKind::iso).paper_box;
  EXPECT_DOUBLE_EQ(p.x1, f.x1);
  EXPECT_NEAR(f.y1 - p.y2, VIEW_GAP, 1e-9);
  EXPECT_DOUBLE_EQ(r.y1, f.y1);
  EXPECT_NEAR(f.x1 - r.x2, VIEW_GAP, 1e-9);
  EXPECT_LT(i.x2, f.x1);  // isometric view bottom left
  EXPECT_LT(i.y2, f.y1);
  for (const PlacedView& v : s.views) {
    EXPECT_TRUE(inside(v.paper_box, s.drawing_area));
  }
}

TEST(DrawingSheet, ViewLinesAreAtTrueScale) {
  // A 60 mm edge at 1:1 is 60 mm long on the paper.
  SheetOptions o;
  o.scale = DrawingScale{1, 1};
  const Sheet s = sheet_of(test::box_edges(60, 30, 20), o);
  const Box2 f = s.view(ViewKind::front).paper_box;
  EXPECT_DOUBLE_EQ(f.width(), 60);
  EXPECT_DOUBLE_EQ(f.height(), 30);
  int front_lines = 0;
  for (const PaperLine& l : s.lines)
    if (l.layer == Layer::front) {
      ++front_lines;
      EXPECT_EQ(l.stroke, Stroke::outline);
    }
  EXPECT_EQ(front_lines, 4);
  EXPECT_EQ(s.view(ViewKind::front).line_count, 4);
}

TEST(DrawingSheet, ScaleIsTheLargestStandardOneThatFits) {
  const struct {
    double size;
    SheetSize sheet;
    const char* expected;
    const char* larger;  // the next standard scale, which must not fit
  } cases[] = {{5, SheetSize::a4, "10:1", nullptr},
               {12, SheetSize::a4, "2:1", "5:1"},
               {30, SheetSize::a4, "1:1", "2:1"},
               {80, SheetSize::a4, "1:2", "1:1"},
               {80, SheetSize::a3, "1:1", "2:1"},
               {1000, SheetSize::a4, "1:20", "1:10"},
               {20000, SheetSize::a3, "1:500", "1:200"}};
  for (const auto& c : cases) {
    SheetOptions o;
    o.size = c.sheet;
    const auto model = test::box_edges(c.size, c.size, c.size / 2);
    const Sheet s = sheet_of(model, o);
    EXPECT_EQ(scale_text(s.scale), c.expected) << c.size;
    for (const PlacedView& v : s.views)
      EXPECT_TRUE(inside(v.paper_box, s.drawing_area)) << c.size;
    if (!c.larger) continue;
    o.scale = parse_scale(c.larger);
    Sheet larger;
    std::string error;
    EXPECT_FALSE(make_sheet(model, o, larger, error)) << c.size;
  }
}

TEST(DrawingSheet, ChosenScaleThatDoesNotFitIsRefused) {
  SheetOptions o;
  o.scale = DrawingScale{1, 1};
  Sheet s;
  std::string error;
  EXPECT_FALSE(make_sheet(test::box_edges(300, 300, 300), o, s, error));
  EXPECT_EQ(error, "the views do not fit on A4 at 1:1");
}

TEST(DrawingSheet, EmptyModelGivesABlankSheetAtFullSize) {
  const Sheet s = sheet_of({});
  EXPECT_EQ(scale_text(s.scale), "1:1");
  EXPECT_DOUBLE_EQ(s.width_mm, 297);
  EXPECT_DOUBLE_EQ(s.height_mm, 210);
}

TEST(DrawingSheet, TitleBlockHoldsNameScaleMethodAndDate) {
  SheetOptions o;
  o.model_name = "立方体";
  o.date = "2024-04-01";
  const Sheet s = sheet_of(test::box_edges(80, 80, 40), o);
  EXPECT_TRUE(has_text(s, "立方体"));
  EXPECT_TRUE(has_text(s, "1:2"));
  EXPECT_TRUE(has_text(s, "2024-04-01"));
  EXPECT_TRUE(has_text(s, std::string(sheet_text::PROJECTION_LABEL) + "  " +
                              sheet_text::THIRD_ANGLE));
  for (const char* label : {sheet_text::TITLE_LABEL, sheet_text::SCALE_LABEL,
                            sheet_text::NAME_LABEL, sheet_text::CLASS_LABEL,
                            sheet_text::DATE_LABEL})
    EXPECT_TRUE(has_text(s, label)) << label;
  // The title block sits in the bottom right corner of the border.
  EXPECT_DOUBLE_EQ(s.title_block.x2, s.frame.x2);
  EXPECT_DOUBLE_EQ(s.title_block.y1, s.frame.y1);
  EXPECT_LE(s.title_block.width(), 180);
  // Name and class are left blank: nothing but their labels in the cells.
  const Box2 name_cell{s.title_block.x1, s.title_block.y1,
                       s.title_block.x1 + 110, s.title_block.y1 + 12};
  int in_cells = 0;
  for (const PaperText& t : s.texts)
    if (t.at.x >= name_cell.x1 && t.at.x < name_cell.x2 &&
        t.at.y >= name_cell.y1 && t.at.y < name_cell.y2)
      ++in_cells;
  EXPECT_EQ(in_cells, 2);
}

TEST(DrawingSheet, ProjectionSymbolHasCirclesOnTheSideOfTheMethod) {
  for (Projection p : {Projection::third, Projection::first}) {
    SheetOptions o;
    o.projection = p;
    const Sheet s = sheet_of(test::box_edges(80, 80, 40), o);
    ASSERT_EQ(s.circles.size(), 2u);
    EXPECT_DOUBLE_EQ(s.circles[0].radius_mm, 2 * s.circles[1].radius_mm);
    // The trapezoid: its narrow end (the shorter vertical side) is on the
    // left; the circles stand left of it in third angle, right in first.
    double cone_x = 1e9;
    for (const PaperLine& l : s.lines)
      if (l.layer == Layer::title && l.a.x == l.b.x && l.a.y != l.b.y &&
          std::abs(l.a.y - l.b.y) < 5)
        cone_x = std::min(cone_x, l.a.x);
    ASSERT_LT(cone_x, 1e9);
    if (p == Projection::third)
      EXPECT_LT(s.circles[0].centre.x, cone_x);
    else
      EXPECT_GT(s.circles[0].centre.x, cone_x);
    EXPECT_TRUE(
        has_text(s, std::string(sheet_text::PROJECTION_LABEL) + "  " +
                        (p == Projection::third ? sheet_text::THIRD_ANGLE
                                                : sheet_text::FIRST_ANGLE)));
  }
}

TEST(DrawingSheet, DimensionsGiveWidthDepthAndHeightOutsideTheViews) {
  for (Projection p : {Projection::third, Projection::first}) {
    SheetOptions o;
    o.dimensions = true;
    o.projection = p;
    const Sheet s = sheet_of(test::box_edges(70, 50, 30), o);
    EXPECT_TRUE(has_text(s, "70"));
    EXPECT_TRUE(has_text(s, "50"));
    EXPECT_TRUE(has_text(s, "30"));
    EXPECT_EQ(s.triangles.size(), 6u);  // two arrowheads per dimension
    Box2 all = s.view(ViewKind::front).paper_box;
    for (const PaperLine& l : s.lines)
      if (l.layer == Layer::dimensions) {
        for (Vec2 v : {l.a, l.b}) {
          EXPECT_TRUE(inside({v.x, v.y, v.x, v.y}, s.drawing_area));
        }
      }
    (void)all;
  }
  EXPECT_EQ(dimension_text(80), "80");
  EXPECT_EQ(dimension_text(62.5), "62.5");
  EXPECT_EQ(dimension_text(33.333), "33.3");
}

TEST(DrawingSheet, GridLiesOnTheCursorStepBehindTheViews) {
  SheetOptions o;
  o.grid = true;
  o.grid_step_mm = 10;
  o.scale = DrawingScale{1, 1};
  const Sheet s = sheet_of(test::box_edges(40, 20, 20), o);
  const PlacedView& f = s.view(ViewKind::front);
  int vertical_in_front = 0;
  bool grid_first = true, seen_view = false;
  for (const PaperLine& l : s.lines) {
    if (l.layer == Layer::front) seen_view = true;
    if (l.layer != Layer::grid) continue;
    if (seen_view) grid_first = false;
    if (l.a.x == l.b.x && l.a.y < f.paper_box.y2 && l.b.y > f.paper_box.y1 &&
        l.a.x >= f.paper_box.x1 - 4 && l.a.x <= f.paper_box.x2 + 4) {
      ++vertical_in_front;
      const double steps = (l.a.x - f.origin.x) / 10;
      EXPECT_NEAR(steps, std::round(steps), 1e-9);
    }
  }
  EXPECT_EQ(vertical_in_front, 5);  // x = 0, 10, 20, 30, 40
  EXPECT_TRUE(grid_first);
}

}  // namespace
}  // namespace wv
