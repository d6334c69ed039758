// Free rotation by steps, zoom within its limits, and the axes.
#include <gtest/gtest.h>

#include "tests/support/screen_text.h"
#include "tests/view/rig.h"
#include "view/rotation_zoom.h"

namespace wv {
namespace {

// Angles stay in 0 up to but not including 360: 355 + 5 gives 0, not 360, and 0 - 5 gives 355.
TEST(AngleSteps, WrapAroundAtTheEndsOfTheCircle) {
  const struct {
    float angle, up, down;
  } cases[] = {
      {0, 5, 355}, {355, 0, 350}, {45, 50, 40}, {5, 10, 0}, {350, 355, 345},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(angle_step_up(c.angle, 5), c.up) << c.angle;
    EXPECT_EQ(angle_step_down(c.angle, 5), c.down) << c.angle;
  }
}

// From 45, 63 steps reach 360, which becomes 0, and 9 more return to 45. Multiples of 5 are exact
// in a float, so no error builds up and the comparison can be exact.
TEST(AngleSteps, SeventyTwoStepsComeBackToTheSameView) {
  float yaw = 45;
  for (int i = 0; i < 72; ++i) yaw = angle_step_up(yaw, 5);
  EXPECT_EQ(yaw, 45);
}

// The last step may overshoot: 1.1^24 is about 9.85, still within 10, so a 25th press gives 10.83,
// and from there the zoom stays put. Clamping to 10 instead would keep the first loop running for
// ever.
TEST(ZoomSteps, TheLimitIsTestedBeforeMultiplying) {
  float zoom = 1;
  int presses = 0;
  while (zoom <= 10) zoom = zoom_step_in(zoom), ++presses;
  EXPECT_EQ(presses, 25);
  EXPECT_NEAR(zoom, 10.83f, 0.005f);
  EXPECT_EQ(zoom_step_in(zoom), zoom);

  zoom = 1;
  presses = 0;
  while (zoom > 0.1f) zoom = zoom_step_out(zoom), ++presses;
  // 0.9^21 is about 0.109, still above 0.1, so a 22nd press is let through.
  EXPECT_EQ(presses, 22);
  EXPECT_NEAR(zoom, 0.0985f, 0.00005f);
  EXPECT_EQ(zoom_step_out(zoom), zoom);
  EXPECT_EQ(zoom_step_in(9.5f), 9.5f * 1.1f);
}

TEST(CursorKeys, OneStepOneFrameAndTheLabelErased) {
  const struct {
    void (*handler)(App&);
    float yaw, pitch;
  } cases[] = {
      {cursor_right_key, 0, 0},
      {cursor_left_key, 350, 0},
      {cursor_up_key, 355, 5},
      {cursor_down_key, 355, 355},
  };
  for (const auto& c : cases) {
    auto rig = test::make_rig();
    State& st = rig->app.st;
    st.view.yaw = 355;
    st.view.pitch = 0;
    c.handler(rig->app);
    EXPECT_EQ(st.view.yaw, c.yaw);
    EXPECT_EQ(st.view.pitch, c.pitch);
    EXPECT_EQ(rig->sys.frames(), 1);
    ASSERT_EQ(rig->sys.tones().size(), 1u);
    EXPECT_EQ(test::cells_text(rig->sys.screen, 23, 59, 8), "        ");
    // The click is asked for anew by each key press; left set, it would sound on later redraws
    // too.
    EXPECT_EQ(st.view.click_on, 0);
    EXPECT_TRUE(rig->sys.key_trap_is_on(11));
  }
}

TEST(ZoomKeys, EachPressIsOneFrameWithAClickThatFallsWithTheZoom) {
  auto rig = test::make_rig();
  State& st = rig->app.st;
  st.view.zoom = 2;
  zoom_in_key(rig->app);
  EXPECT_EQ(st.view.zoom, 2 * 1.1f);
  EXPECT_EQ(rig->sys.frames(), 1);
  ASSERT_EQ(rig->sys.tones().size(), 1u);
  EXPECT_EQ(rig->sys.tones()[0].frequency, 545);  // 1200 / 2.2
  zoom_out_key(rig->app);
  // Out does not undo in: 2 * 1.1 * 0.9 is 1.98.
  EXPECT_EQ(st.view.zoom, 2 * 1.1f * 0.9f);
  EXPECT_EQ(rig->sys.frames(), 2);
}

TEST(ZoomKeys, AKeyTakenAwayDoesNothing) {
  auto rig = test::make_rig();
  State& st = rig->app.st;
  st.view.zoom = 2;
  st.enabled.zoom_in = 0;
  st.enabled.zoom_out = 0;
  // A switched-off key must return before it changes the zoom or draws.
  zoom_in_key(rig->app);
  zoom_out_key(rig->app);
  EXPECT_EQ(st.view.zoom, 2);
  EXPECT_EQ(rig->sys.frames(), 0);
}

TEST(ToggleAxes, SwitchesTheAxesUnlessShiftIsHeld) {
  auto rig = test::make_rig();
  State& st = rig->app.st;
  toggle_axes(rig->app);
  EXPECT_EQ(st.view.axes_shown, 1);
  // With SHIFT the axes keep their state, but a frame is still drawn.
  rig->backend.shift = true;
  toggle_axes(rig->app);
  EXPECT_EQ(st.view.axes_shown, 1);
  EXPECT_EQ(rig->sys.frames(), 2);
  // The redraw with SHIFT is silent: click_on was not set.
  EXPECT_EQ(rig->sys.tones().size(), 1u);
}

}  // namespace
}  // namespace wv
