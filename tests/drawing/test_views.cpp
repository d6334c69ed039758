#include <gtest/gtest.h>

#include "drawing/views.h"
#include "solids.h"

namespace wv {
namespace {

TEST(DrawingViews, BoxShowsFourEdgesInEachOrthographicView) {
  const auto box = test::box_edges(80, 60, 40);
  EXPECT_EQ(project_view(ViewKind::front, box).lines.size(), 4u);
  EXPECT_EQ(project_view(ViewKind::plan, box).lines.size(), 4u);
  EXPECT_EQ(project_view(ViewKind::right, box).lines.size(), 4u);
  // Seen at an angle no two edges coincide.
  EXPECT_EQ(project_view(ViewKind::iso, box).lines.size(), 12u);
}

TEST(DrawingViews, ViewsShowTheModelAxesAsTheProgramTurnsThem) {
  const Point3d p{10, 20, 30};
  EXPECT_DOUBLE_EQ(project(ViewKind::front, p).x, 10);
  EXPECT_DOUBLE_EQ(project(ViewKind::front, p).y, 20);
  EXPECT_DOUBLE_EQ(project(ViewKind::plan, p).x, 10);
  EXPECT_DOUBLE_EQ(project(ViewKind::plan, p).y, -30);
  EXPECT_DOUBLE_EQ(project(ViewKind::right, p).x, -30);
  EXPECT_DOUBLE_EQ(project(ViewKind::right, p).y, 20);
}

TEST(DrawingViews, BoxOfAViewCountsPointsSeenEndOn) {
  // A lone segment along z is a point in the front view: no line, but the
  // view still spans it, so that plan and front stay aligned.
  const std::vector<Segment3d> model = {{{0, 0, 0}, {50, 0, 0}},
                                        {{70, 10, 0}, {70, 10, 30}}};
  const ProjectedView front = project_view(ViewKind::front, model);
  EXPECT_EQ(front.lines.size(), 1u);
  EXPECT_DOUBLE_EQ(front.box.x2, 70);
  EXPECT_DOUBLE_EQ(front.box.y2, 10);
}

struct DedupCase {
  const char* what;
  std::vector<Line2> lines;
  std::size_t expected;
};

TEST(DrawingViews, DedupDrawsLinesOnOneAnotherOnce) {
  const std::vector<DedupCase> cases = {
      {"exact copy", {{{0, 0}, {10, 0}}, {{0, 0}, {10, 0}}}, 1},
      {"reversed copy", {{{0, 0}, {10, 5}}, {{10, 5}, {0, 0}}}, 1},
      {"overlapping", {{{0, 0}, {10, 0}}, {{5, 0}, {20, 0}}}, 1},
      {"contained", {{{0, 0}, {0, 30}}, {{0, 10}, {0, 20}}}, 1},
      {"touching end to end", {{{0, 0}, {10, 0}}, {{10, 0}, {20, 0}}}, 2},
      {"parallel apart", {{{0, 0}, {10, 0}}, {{0, 1}, {10, 1}}}, 2},
      {"crossing", {{{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}}, 2},
      {"zero length", {{{3, 3}, {3, 3}}}, 0},
      {"diagonal overlap",
       {{{0, 0}, {3, 4}}, {{1.5, 2}, {6, 8}}, {{6, 8}, {4.5, 6}}},
       1},
  };
  for (const DedupCase& c : cases)
    EXPECT_EQ(dedup_lines(c.lines).size(), c.expected) << c.what;
}

TEST(DrawingViews, MergedLineRunsFromFirstToLastEnd) {
  const auto out = dedup_lines({{{5, 0}, {20, 0}}, {{0, 0}, {10, 0}}});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_DOUBLE_EQ(std::min(out[0].a.x, out[0].b.x), 0);
  EXPECT_DOUBLE_EQ(std::max(out[0].a.x, out[0].b.x), 20);
}

}  // namespace
}  // namespace wv
