// Quarter circles from two equal legs: the plane, the quarter, the order of
// the points and what add_arc leaves behind.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/arc_generation.h"
#include "tests/editor/editor_rig.h"

namespace wv {
namespace {

float coord(const Point3& p, int axis) {
  return axis == 1 ? p.x : axis == 2 ? p.y : p.z;
}

Point3 moved(Point3 p, int axis, float d) {
  (axis == 1 ? p.x : axis == 2 ? p.y : p.z) += d;
  return p;
}

float distance(const Point3& a, const Point3& b) {
  return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

void expect_points(const std::vector<Point3>& got,
                   const std::vector<Point3>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-4) << "point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-4) << "point " << i;
    EXPECT_NEAR(got[i].z, want[i].z, 1e-4) << "point " << i;
  }
  EXPECT_EQ(got.front(), want.front());
  EXPECT_EQ(got.back(), want.back());
}

struct WorkedCase {
  const char* name;
  Point3 s, e;
  int first_axis;
  float first_leg, second_leg;
  std::vector<Point3> points;
};

// With PI = 3.14159 in single precision the inner points differ from
// those of an exact pi by up to 2e-4, so they are listed as the program
// computes them.
const WorkedCase WORKED[] = {
    {"x then y, both positive",
     {20, 20, 0},
     {60, 60, 0},
     1,
     40,
     40,
     {{20, 20, 0},
      {32.36052f, 21.95769f, 0},
      {43.51126f, 27.63921f, 0},
      {52.36058f, 36.48845f, 0},
      {58.04220f, 47.63914f, 0},
      {60, 60, 0}}},
    {"y then x: from the end point back to the start point",
     {20, 20, 0},
     {60, 60, 0},
     2,
     40,
     40,
     {{60, 60, 0},
      {47.63938f, 58.04228f, 0},
      {36.48865f, 52.36072f, 0},
      {27.63937f, 43.51147f, 0},
      {21.95777f, 32.36076f, 0},
      {20, 20, 0}}},
    {"z then minus x, in the ZX plane",
     {40, 0, 0},
     {0, 0, 40},
     3,
     40,
     -40,
     {{0, 0, 40},
      {12.36067f, 0, 38.04226f},
      {23.51139f, 0, 32.36069f},
      {32.36066f, 0, 23.51144f},
      {38.04225f, 0, 12.36072f},
      {40, 0, 0}}},
};

TEST(ArcPoints, TheWorkedCasesRunFromAToBThroughTheQuarterCircle) {
  for (const WorkedCase& c : WORKED) {
    SCOPED_TRACE(c.name);
    expect_points(arc_points(c.s, c.e, c.first_axis, c.first_leg, c.second_leg,
                             ARC_SEGMENTS),
                  c.points);
  }
}

TEST(ArcPoints, TheWorkedCasesHaveTheirQuarters) {
  EXPECT_EQ(arc_quadrant(find_arc_plane({20, 20, 0}, {60, 60, 0}), 1, 40, 40),
            3);
  EXPECT_EQ(arc_quadrant(find_arc_plane({20, 20, 0}, {60, 60, 0}), 2, 40, 40),
            1);
  EXPECT_EQ(arc_quadrant(find_arc_plane({40, 0, 0}, {0, 0, 40}), 3, 40, -40),
            0);
}

TEST(ArcPlanes, TheFirstEqualityOfZThenXThenYDecides) {
  const struct {
    Point3 s, e;
    int u, v, constant;
  } cases[] = {
      {{0, 0, 5}, {1, 1, 5}, 1, 2, 3},  // XY
      {{0, 0, 5}, {0, 1, 5}, 1, 2, 3},  // z and x equal: XY wins
      {{3, 0, 0}, {3, 1, 1}, 2, 3, 1},  // YZ
      {{3, 2, 0}, {3, 2, 1}, 2, 3, 1},  // x and y equal: YZ wins
      {{0, 2, 0}, {1, 2, 1}, 3, 1, 2},  // ZX
  };
  for (const auto& c : cases) {
    const ArcPlane p = find_arc_plane(c.s, c.e);
    EXPECT_EQ(p.u, c.u);
    EXPECT_EQ(p.v, c.v);
    EXPECT_EQ(p.constant, c.constant);
  }
  EXPECT_FALSE(find_arc_plane({0, 0, 0}, {1, 1, 1}).found());
  // No tolerance: a thousandth apart is apart.
  EXPECT_FALSE(find_arc_plane({0, 0, 0}, {1, 1, 0.001f}).found());
}

TEST(ArcQuadrants, EveryRowOfTheTableInEveryPlane) {
  // First leg along u or v with its sign, second leg's sign, quarter.
  const struct {
    bool first_on_u;
    float first, second;
    int q;
  } rows[] = {
      {true, 1, -1, 0},  {true, -1, -1, 1},  {true, -1, 1, 2},
      {true, 1, 1, 3},   {false, 1, -1, 0},  {false, 1, 1, 1},
      {false, -1, 1, 2}, {false, -1, -1, 3},
  };
  const ArcPlane planes[] = {{1, 2, 3}, {2, 3, 1}, {3, 1, 2}};
  for (const ArcPlane& plane : planes)
    for (const auto& r : rows) {
      const int axis = r.first_on_u ? plane.u : plane.v;
      EXPECT_EQ(arc_quadrant(plane, axis, 20 * r.first, 20 * r.second), r.q);
    }
  // The constant axis and legs of no length match no row.
  EXPECT_EQ(arc_quadrant({1, 2, 3}, 3, -20, -20), 0);
  EXPECT_EQ(arc_quadrant({1, 2, 3}, 0, -20, -20), 0);
  EXPECT_EQ(arc_quadrant({1, 2, 3}, 1, 0, -20), 0);
}

// Every combination of the legs in every plane: the arc joins S and E,
// keeps its radius about the corner opposite the legs' corner, is tangent
// to the legs (it bulges towards the corner they meet in) and leaves the
// plane's constant coordinate alone.
TEST(ArcPoints, EveryQuarterJoinsTheEndsAndBulgesTowardsTheLegsCorner) {
  const Point3 s{50, 50, 50};
  const float r = 30;
  int cases = 0;
  for (int first = 1; first <= 3; ++first)
    for (int second = 1; second <= 3; ++second) {
      if (second == first) continue;
      for (float fs : {1.0f, -1.0f})
        for (float ss : {1.0f, -1.0f}) {
          SCOPED_TRACE(testing::Message()
                       << "first axis " << first << " " << fs << ", second "
                       << second << " " << ss);
          const Point3 corner = moved(s, first, fs * r);
          const Point3 e = moved(corner, second, ss * r);
          const Point3 centre = moved(s, second, ss * r);
          const auto pts = arc_points(s, e, first, fs * r, ss * r, 5);
          ASSERT_EQ(pts.size(), 6u);
          const bool forward = pts.front() == s && pts.back() == e;
          const bool backward = pts.front() == e && pts.back() == s;
          EXPECT_TRUE(forward || backward);
          const int constant = 6 - first - second;
          for (const Point3& p : pts) {
            EXPECT_NEAR(distance(p, centre), r, 1e-3);
            EXPECT_EQ(coord(p, constant), coord(s, constant));
            EXPECT_LT(distance(p, corner), r * 1.0001f);
          }
          // The middle of the arc lies towards the corner.
          const Point3 mid{(s.x + e.x) / 2, (s.y + e.y) / 2, (s.z + e.z) / 2};
          const Point3& inner = pts[2];
          EXPECT_LT(distance(inner, corner), distance(mid, corner));
          // Tangent to the legs: the point next to S lies along the first
          // leg's direction from S, the one next to E along the second's.
          const Point3& by_s = forward ? pts[1] : pts[4];
          const Point3& by_e = forward ? pts[4] : pts[1];
          EXPECT_GT((coord(by_s, first) - coord(s, first)) * fs, 0);
          EXPECT_GT(std::fabs(coord(by_s, first) - coord(s, first)),
                    std::fabs(coord(by_s, second) - coord(s, second)));
          EXPECT_GT((coord(by_e, second) - coord(corner, second)) * ss, 0);
          ++cases;
        }
    }
  EXPECT_EQ(cases, 24);
}

TEST(ArcPoints, NoArcForEqualEndsOrEndsSharingNoPlane) {
  EXPECT_TRUE(arc_points({1, 2, 3}, {1, 2, 3}, 1, 20, 20, 5).empty());
  EXPECT_TRUE(arc_points({0, 0, 0}, {20, 20, 20}, 1, 20, 20, 5).empty());
}

// add_arc on a program state.
struct ArcCase {
  Point3 s, e;
  float first_axis, second_axis, first_leg, second_leg;
};

void set_up_arc(test::EditorRig& rig, const ArcCase& c) {
  State& st = rig.st;
  set_anchor_point(st, c.s);
  set_end_point(st, c.e);
  st.editor.cursor_phase = 1;
  st.editor.arc_mode = 1;
  st.arc.stage = 2;
  st.arc.first_axis = c.first_axis;
  st.arc.second_axis = c.second_axis;
  st.arc.locked_axis = 6 - c.first_axis - c.second_axis;
  st.arc.first_leg = c.first_leg;
  st.arc.second_leg = c.second_leg;
}

TEST(AddArc, AppendsFiveSegmentsFromAToBAndMovesTheCursorToTheEnd) {
  auto rig = test::make_editor();
  State& st = rig->st;
  rig->segments({{{0, 0, 0}, {100, 0, 0}}});
  set_up_arc(*rig, {{40, 0, 0}, {0, 0, 40}, 3, 1, 40, -40});
  add_arc(rig->app, ARC_SEGMENTS);

  ASSERT_EQ(st.model.segment_count, 6);
  const auto& want = WORKED[2].points;
  for (int i = 0; i < 5; ++i) {
    const Point3 a = model_point(st.model, 2 * (1 + i) + 1);
    const Point3 b = model_point(st.model, 2 * (1 + i) + 2);
    EXPECT_NEAR(a.x, want[i].x, 1e-4);
    EXPECT_NEAR(a.z, want[i].z, 1e-4);
    EXPECT_NEAR(b.x, want[i + 1].x, 1e-4);
    EXPECT_NEAR(b.z, want[i + 1].z, 1e-4);
    EXPECT_EQ(a.y, 0);
  }
  EXPECT_EQ(model_point(st.model, 3), (Point3{0, 0, 40}));
  EXPECT_EQ(model_point(st.model, 12), (Point3{40, 0, 0}));
  EXPECT_EQ(anchor_point(st), (Point3{0, 0, 40}));
  // The centre covers the new points: maxima 100, 0, 40.
  EXPECT_EQ(model_point(st.model, 0), (Point3{50, 0, 20}));
  test::expect_arc_input_ended(st);
  EXPECT_EQ(rig->text(22, 69, 12), " 始点を指定 ");
  // One frame, drawn without the axes and the cursor.
  EXPECT_EQ(rig->sys.frames(), 1);
}

TEST(AddArc, TheFrameOfTheNewArcShowsNeitherAxesNorCursor) {
  auto rig = test::make_editor();
  State& st = rig->st;
  st.view.axes_shown = 1;
  set_up_arc(*rig, {{20, 20, 0}, {60, 60, 0}, 1, 2, 40, 40});
  add_arc(rig->app, ARC_SEGMENTS);
  ASSERT_EQ(rig->sys.frames(), 1);
  const Graphics& g = rig->sys.gfx;
  bool white = false;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x) {
      const int c = g.pixel(g.shown_page(), x, y);
      EXPECT_TRUE(c == 0 || c == 7) << x << "," << y << ": " << c;
      if (c != 0 && c != 7) return;
      white = white || c == 7;
    }
  EXPECT_TRUE(white);
  EXPECT_EQ(st.view.axes_shown, 1);
}

TEST(AddArc, PointsSharingNoPlaneGiveTheMessageAndNoSegment) {
  auto rig = test::make_editor();
  State& st = rig->st;
  set_up_arc(*rig, {{0, 0, 0}, {20, 20, 20}, 1, 2, 20, 20});
  rig->backend.press(test::char_key(' '));
  rig->sys.screen.text_color(13);
  add_arc(rig->app, ARC_SEGMENTS);
  EXPECT_EQ(st.model.segment_count, 0);
  EXPECT_EQ(rig->text(2, 2, 18), "どの平面でもない。");
  // In the colour the text plane was left in.
  EXPECT_EQ(rig->colour(2, 2), 13);
  EXPECT_EQ(rig->sys.frames(), 0);
  test::expect_arc_input_ended(st);
  EXPECT_EQ(rig->text(22, 69, 12), " 始点を指定 ");
}

TEST(AddArc, EqualEndsAddNothing) {
  auto rig = test::make_editor();
  set_up_arc(*rig, {{20, 20, 0}, {20, 20, 0}, 1, 2, 20, 20});
  add_arc(rig->app, ARC_SEGMENTS);
  EXPECT_EQ(rig->st.model.segment_count, 0);
  test::expect_arc_input_ended(rig->st);
}

TEST(AddArc, AnArcThatDoesNotFitIsRefusedAsAWhole) {
  const struct {
    int stored;
    float after;
  } cases[] = {{995, 1000}, {996, 996}, {1000, 1000}};
  for (const auto& c : cases) {
    auto rig = test::make_editor();
    State& st = rig->st;
    for (int i = 0; i < c.stored; ++i)
      append_segment(st.model, {0, 0, 0}, {1, 0, static_cast<float>(i)});
    set_up_arc(*rig, {{20, 20, 0}, {60, 60, 0}, 1, 2, 40, 40});
    add_arc(rig->app, ARC_SEGMENTS);
    EXPECT_EQ(st.model.segment_count, c.after) << c.stored;
    const bool refused = c.after == c.stored;
    const auto tones = rig->new_tones();
    EXPECT_EQ(tones.size(), refused ? 1u : 0u);
    if (refused) {
      EXPECT_EQ(tones[0].frequency, 500);
      EXPECT_EQ(tones[0].ticks, 3);
      EXPECT_EQ(model_point(st.model, 2 * c.stored),
                (Point3{1, 0, static_cast<float>(c.stored - 1)}));
    }
    EXPECT_EQ(anchor_point(st), (Point3{60, 60, 0}));
    test::expect_arc_input_ended(st);
  }
}

}  // namespace
}  // namespace wv
