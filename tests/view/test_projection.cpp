// The projection and the frame: rotations for the standard views, the
// reference centre at the viewport centre, page alternation and the click.
#include <gtest/gtest.h>

#include <cmath>

#include "core/model_measures.h"
#include "shell/startup.h"
#include "tests/view/rig.h"
#include "view/projection.h"

namespace wv {
namespace {

struct ProjectionCase {
  const char* name;
  float yaw, pitch;
  float x, y, z;  // model point
  float vx, vy;   // expected view point
};

class Projection : public ::testing::TestWithParam<ProjectionCase> {};

TEST_P(Projection, StandardViewsPutTheAxesWhereTheDrawingNeedsThem) {
  const auto& c = GetParam();
  auto rig = test::make_rig();
  State& st = rig->app.st;
  st.view.yaw = c.yaw;
  st.view.pitch = c.pitch;
  st.model.segment_count = 1;
  st.model.model_x[1] = c.x;
  st.model.model_y[1] = c.y;
  st.model.model_z[1] = c.z;
  transform_view(rig->app);
  // PI is 3.14159, so 90 degrees is a hair short of a right angle.
  EXPECT_NEAR(st.view_x[1], c.vx, 1e-3) << c.name;
  EXPECT_NEAR(st.view_y[1], c.vy, 1e-3) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Views, Projection,
    ::testing::Values(
        // Front: screen right = +x, up = +y.
        ProjectionCase{"front x", 0, 0, 10, 0, 0, 10, 0},
        ProjectionCase{"front y", 0, 0, 0, 10, 0, 0, 10},
        ProjectionCase{"front z", 0, 0, 0, 0, 10, 0, 0},
        // Plan: screen up = -z, so the front face is at the bottom.
        ProjectionCase{"plan z", 0, 90, 0, 0, 10, 0, -10},
        ProjectionCase{"plan x", 0, 90, 10, 0, 0, 10, 0},
        // Right side: screen right = -z, the front face on the left.
        ProjectionCase{"right z", 90, 0, 0, 0, 10, -10, 0},
        ProjectionCase{"right y", 90, 0, 0, 10, 0, 0, 10}));

TEST(Frame, ReferenceCentreSitsAtTheViewportCentre) {
  auto rig = test::make_rig();
  State& st = rig->app.st;
  st.model.segment_count = 1;
  st.model.model_x[0] = 40;  // the centre itself as a tiny segment
  st.model.model_y[0] = 40;
  st.model.model_z[0] = 20;
  for (int i = 1; i <= 2; ++i) {
    st.model.model_x[i] = 40;
    st.model.model_y[i] = 40;
    st.model.model_z[i] = 20;
  }
  for (float yaw : {0.0f, 45.0f, 130.0f}) {
    st.view.yaw = yaw;
    st.view.zoom = 2.875f;
    transform_view(rig->app);
    draw_frame(rig->app);
    const int page = index_of(st.view.shown_page);
    EXPECT_EQ(rig->sys.gfx.pixel(page, 320, 200), WHITE) << yaw;
    EXPECT_EQ(rig->sys.gfx.shown_page(), page);
  }
}

TEST(Frame, TwoFramesDrawOnDifferentPagesAndClickWithTheZoom) {
  auto rig = test::make_rig();
  State& st = rig->app.st;
  load_default_solid(st);
  st.view.shown_page = 0;
  st.view.zoom = 2;
  st.view.click_on = 1;
  transform_view(rig->app);
  draw_frame(rig->app);
  EXPECT_EQ(st.view.shown_page, 1);
  EXPECT_EQ(rig->sys.gfx.shown_page(), 1);
  EXPECT_EQ(rig->sys.gfx.drawing_page(), 0);
  draw_frame(rig->app);
  EXPECT_EQ(st.view.shown_page, 0);
  EXPECT_EQ(rig->sys.gfx.shown_page(), 0);
  ASSERT_EQ(rig->sys.tones().size(), 2u);
  EXPECT_EQ(rig->sys.tones()[0].frequency, 600);
  EXPECT_FLOAT_EQ(rig->sys.tones()[0].ticks, 0.2f);
  EXPECT_EQ(rig->sys.frames(), 2);
}

TEST(Frame, DrawingModeOverlayMarksTheCursor) {
  auto rig = test::make_rig();
  State& st = rig->app.st;
  st.view.yaw = 0;
  st.view.pitch = 0;
  st.view.zoom = 1;
  st.editor.drawing_mode = 1;
  st.editor.cursor_phase = 0;
  transform_view(rig->app);  // centre (0, 0, 0): the cursor at (320, 200)
  draw_frame(rig->app);
  const int page = index_of(st.view.shown_page);
  EXPECT_EQ(rig->sys.gfx.pixel(page, 320, 200), RED);
  EXPECT_EQ(rig->sys.gfx.pixel(page, 325, 200), YELLOW);
}

// Front view at zoom 1 around the origin: a window point (x, y) lies at
// pixel (320 + 0.9375 x, 200 - 0.9 y).
TEST(Frame, GuidePathAndMarkersFollowTheCursorPhase) {
  const struct {
    float phase;
    float end[3];       // the guide path's last corner: the cursor
    int anchor_colour;  // inside the dot of marker 4 at pixel (170, 164)
  } cases[] = {
      // Choosing a start point: marker 4 is the cursor, marker 5 unused.
      {0, {-160, 40, 0}, RED},
      // Start point fixed at marker 4, the cursor is marker 5.
      {1, {80, 40, 30}, MAGENTA},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.phase);
    auto rig = test::make_rig();
    State& st = rig->app.st;
    st.view.yaw = 0;
    st.view.pitch = 0;
    st.editor.drawing_mode = 1;
    st.editor.guides_shown = 1;
    st.editor.cursor_phase = c.phase;
    st.marker_x[4] = -160;
    st.marker_y[4] = 40;
    st.marker_x[5] = 80;
    st.marker_y[5] = 40;
    st.marker_z[5] = 30;
    transform_view(rig->app);
    EXPECT_EQ(st.marker_x[6], c.end[0]);
    EXPECT_EQ(st.marker_y[6], 0);
    EXPECT_EQ(st.marker_z[6], 0);
    EXPECT_EQ(st.marker_x[7], c.end[0]);
    EXPECT_EQ(st.marker_y[7], c.end[1]);
    EXPECT_EQ(st.marker_z[7], 0);
    EXPECT_EQ(st.marker_x[8], c.end[0]);
    EXPECT_EQ(st.marker_y[8], c.end[1]);
    EXPECT_EQ(st.marker_z[8], c.end[2]);

    draw_frame(rig->app);
    const Graphics& g = rig->sys.gfx;
    const int page = index_of(st.view.shown_page);
    const int end_x = c.phase == 0 ? 170 : 395;
    // Along x from the origin in cyan, then up in red.
    EXPECT_EQ(g.pixel(page, (320 + end_x) / 2, 200), CYAN);
    EXPECT_EQ(g.pixel(page, end_x, 182), RED);
    // The dots are filled, the line between them drawn over them.
    EXPECT_EQ(g.pixel(page, 170, 162), c.anchor_colour);
    EXPECT_EQ(g.pixel(page, 395, 162), c.phase == 0 ? BLACK : RED);
    EXPECT_EQ(g.pixel(page, 282, 164), c.phase == 0 ? BLACK : YELLOW);
  }
}

TEST(FrameDelay, CountBelowOneStillRunsOnePass) {
  for (float count : {-5.0f, 0.0f, 0.5f, 1.0f}) {
    auto rig = test::make_rig();
    busy_wait(rig->app, count);
    EXPECT_NEAR(rig->backend.now_s(), DELAY_UNIT_S, 1e-9) << count;
  }
  auto rig = test::make_rig();
  busy_wait(rig->app, 4000);
  EXPECT_NEAR(rig->backend.now_s(), 0.04, 1e-9);
}

TEST(FrameDelay, CalibrationGivesTheReferencePace) {
  float count = 0;
  calibrate_wait(count, WAIT_REFERENCE);
  EXPECT_EQ(count, 4000);
  calibrate_wait(count, 9000);
  EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace wv
