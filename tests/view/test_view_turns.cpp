// Animated turns to the standard views: frames, directions, labels.
#include <gtest/gtest.h>

#include "tests/support/screen_text.h"
#include "tests/view/rig.h"
#include "view/view_turns.h"

namespace wv {
namespace {

TEST(ViewTurns, FramesFollowTheLargerDistanceTheShortWayRound) {
  const struct {
    void (*handler)(App&);
    float yaw, pitch;
    long frames;
    float end_yaw, end_pitch;
  } cases[] = {
      {front_view_key, 45, 35, 9, 0, 0},  // the start view to the front
      {plan_view_key, 0, 0, 18, 0, 90},
      {front_view_key, 355, 0, 1, 0, 0},  // -5 to 0, not 71 frames
      {right_view_key, 180, 0, 18, 90, 0},
      {right_view_key, 200, 0, 50, 90, 0},  // -160 up to 90
      {iso_view_key, 0, 350, 9, 45, 35},    // pitch -10 up to 35
      {front_view_key, 0, 0, 1, 0, 0},      // already there: one redraw
  };
  for (const auto& c : cases) {
    auto rig = test::make_rig();
    State& st = rig->app.st;
    st.view.yaw = c.yaw;
    st.view.pitch = c.pitch;
    c.handler(rig->app);
    EXPECT_EQ(rig->sys.frames(), c.frames) << c.yaw << "," << c.pitch;
    EXPECT_EQ(st.view.yaw, c.end_yaw);
    EXPECT_EQ(st.view.pitch, c.end_pitch);
    EXPECT_EQ(rig->sys.tones().size(), static_cast<std::size_t>(c.frames));
    EXPECT_EQ(st.view.click_on, 0);
    EXPECT_TRUE(rig->sys.key_trap_is_on(14));
  }
}

TEST(ViewTurns, LabelOfTheViewIsPrintedAtTheEnd) {
  const struct {
    void (*handler)(App&);
    const char* label;
  } cases[] = {
      {front_view_key, " 正面図 "},
      {plan_view_key, " 平面図 "},
      {right_view_key, "右側面図"},
      {iso_view_key, " 等角図 "},
  };
  for (const auto& c : cases) {
    auto rig = test::make_rig();
    rig->app.st.view.yaw = 10;
    c.handler(rig->app);
    EXPECT_EQ(test::cells_text(rig->sys.screen, 23, 59, 8), c.label);
    EXPECT_EQ(rig->sys.screen.cell(23, 59).colour, 14);
  }
}

TEST(ViewTurns, ShiftJumpsInOneFrame) {
  auto rig = test::make_rig();
  rig->backend.shift = true;
  front_view_key(rig->app);
  EXPECT_EQ(rig->sys.frames(), 1);
  EXPECT_EQ(rig->app.st.view.yaw, 0);
  EXPECT_EQ(rig->app.st.view.pitch, 0);
}

TEST(ViewTurns, InstantTurnJumpsAndLeavesNoNegativeAngle) {
  auto rig = test::make_rig();
  State& st = rig->app.st;
  st.view.instant_turn = 1;
  st.view.yaw = 300;
  st.view.target_yaw = 90;
  st.view.target_pitch = 0;
  turn_to_view(rig->app);
  EXPECT_EQ(rig->sys.frames(), 1);
  EXPECT_EQ(st.view.yaw, 90);
}

TEST(ViewTurns, AKeyTakenAwayDoesNothing) {
  const struct {
    void (*handler)(App&);
    bool Switches::*enabled;
  } cases[] = {
      {front_view_key, &Switches::front},
      {plan_view_key, &Switches::plan},
      {right_view_key, &Switches::right},
      {iso_view_key, &Switches::iso},
  };
  for (const auto& c : cases) {
    auto rig = test::make_rig();
    rig->app.st.view.yaw = 10;
    rig->app.st.enabled.*c.enabled = false;
    c.handler(rig->app);
    EXPECT_EQ(rig->sys.frames(), 0);
    EXPECT_EQ(rig->app.st.view.yaw, 10);
  }
}

}  // namespace
}  // namespace wv
