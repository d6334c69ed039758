// The editor switched on and off with f･8, the guide lines, the cursor
// steps inside the work cube and the return to the origin.
#include <gtest/gtest.h>

#include <algorithm>

#include "editor/arc_input.h"
#include "editor/cursor_rules.h"
#include "editor/drawing_mode.h"
#include "editor/line_entry.h"
#include "tests/editor/editor_rig.h"

namespace wv {
namespace {

std::vector<float> frequencies(const std::vector<ToneRecord>& tones) {
  std::vector<float> out;
  for (const ToneRecord& t : tones) out.push_back(t.frequency);
  return out;
}

bool traps_on(const test::EditorRig& rig) {
  for (int k = 1; k <= 14; ++k)
    if (!rig.sys.key_trap_is_on(k)) return false;
  return true;
}

TEST(DrawingMode, F8SwitchesOnWithLegendReadOutAxesAndTones) {
  auto rig = test::make_editor();
  State& st = rig->st;
  st.editor.drawing_mode = 0;
  st.editor.cursor_phase = 0;
  toggle_drawing_mode(rig->app);
  EXPECT_EQ(st.editor.drawing_mode, 1);
  EXPECT_EQ(st.view.axes_shown, 1);
  EXPECT_EQ(st.editor.cursor_phase, 0);
  EXPECT_EQ(st.view.click_on, 0);
  EXPECT_TRUE(traps_on(*rig));
  EXPECT_EQ(rig->text(3, 15, 12), "X= 0 mm     ");
  EXPECT_EQ(rig->text(22, 69, 12), " 始点を指定 ");
  EXPECT_EQ(rig->text(17, 1, 18), "(Ｘ軸＋) X        ");
  EXPECT_NE(rig->text(25, 1, 80).find("size= 100 mm  unit= 20 mm"),
            std::string::npos);
  // The four tones of the editor follow the axes' frame click.
  const auto f = frequencies(rig->new_tones());
  const std::vector<float> tune{1000, 4000, 2000, 5000};
  EXPECT_NE(std::search(f.begin(), f.end(), tune.begin(), tune.end()), f.end());
}

TEST(DrawingMode, F8OffClearsEverythingAndRestoresTheAxes) {
  for (float axes : {0.0f, 1.0f}) {
    auto rig = test::make_editor();
    State& st = rig->st;
    st.editor.drawing_mode = 0;
    st.view.axes_shown = axes;
    toggle_drawing_mode(rig->app);
    set_anchor_point(st, {20, 20, 0});
    st.editor.move_sign = 1;
    step_cursor_x(rig->app);
    toggle_arc_mode(rig->app);
    step_cursor_x(rig->app);
    rig->new_tones();
    toggle_drawing_mode(rig->app);
    EXPECT_EQ(st.editor.drawing_mode, 0);
    EXPECT_EQ(st.view.axes_shown, axes);
    EXPECT_EQ(st.editor.cursor_phase, 0);
    EXPECT_EQ(st.editor.arc_mode, 0);
    EXPECT_EQ(st.arc.stage, 0);
    EXPECT_EQ(st.arc.first_axis, 0);
    EXPECT_EQ(st.arc.first_leg, 0);
    EXPECT_EQ(rig->text(3, 15, 13), "             ");
    EXPECT_EQ(rig->text(7, 15, 13), "             ");
    EXPECT_EQ(rig->text(17, 1, 19), std::string(19, ' '));
    EXPECT_EQ(rig->text(22, 69, 12), std::string(12, ' '));
    EXPECT_EQ(rig->text(18, 69, 12), std::string(12, ' '));
    EXPECT_EQ(rig->text(25, 52, 20).find("size="), std::string::npos);
    EXPECT_TRUE(traps_on(*rig));
    // Switching off has no tones of its own, only frame clicks.
    for (float f : frequencies(rig->new_tones()))
      EXPECT_TRUE(f != 1000 && f != 4000 && f != 5000) << f;
  }
}

TEST(DrawingMode, ShiftF8FlipsTheGuidesUnlessTheyAreTakenAway) {
  const struct {
    float enable_guides, enable_drawing, guides_after;
  } cases[] = {{1, 1, 1}, {0, 1, 0}, {1, 0, 0}};
  for (const auto& c : cases) {
    auto rig = test::make_editor();
    State& st = rig->st;
    st.enabled.guides = c.enable_guides;
    st.enabled.drawing = c.enable_drawing;
    rig->shift(true);
    toggle_drawing_mode(rig->app);
    rig->shift(false);
    EXPECT_EQ(st.editor.guides_shown, c.guides_after);
    EXPECT_EQ(st.editor.drawing_mode, 1);  // unchanged either way
    EXPECT_EQ(rig->sys.frames(), c.guides_after == 1 ? 1 : 0);
    EXPECT_TRUE(traps_on(*rig));
  }
}

TEST(DrawingMode, F8DoesNothingWhenTakenAway) {
  auto rig = test::make_editor();
  State& st = rig->st;
  st.editor.drawing_mode = 0;
  st.enabled.drawing = 0;
  toggle_drawing_mode(rig->app);
  EXPECT_EQ(st.editor.drawing_mode, 0);
  EXPECT_EQ(rig->sys.frames(), 0);
  EXPECT_TRUE(rig->new_tones().empty());
  EXPECT_TRUE(traps_on(*rig));
}

TEST(CursorRules, TheAnchorBoundsOfXAndOfYAndZ) {
  const struct {
    int axis;
    float v, d, size, want;
  } cases[] = {
      {1, 80, 20, 100, 100},
      {1, 100, 20, 100, 100},
      {1, 0, -20, 100, 0},
      {1, 100, 20, 110, 100},
      {2, 100, 20, 110, 110},
      {3, 100, 20, 110, 110},
      {2, 110, 20, 110, 110},
      {2, 10, -20, 110, 0},
      {1, 10, -20, 110, 10},
      // A point left outside the cube (by a cut) is pulled back in.
      {1, 150, 20, 100, 100},
      {2, 150, -20, 100, 100},
      {3, -5, 20, 100, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(anchor_step(c.axis, c.v, c.d, c.size), c.want)
        << c.axis << " " << c.v << " " << c.d << " " << c.size;
  EXPECT_EQ(end_step(80, 20, 100), 100);
  EXPECT_EQ(end_step(100, 20, 100), 100);
  EXPECT_EQ(end_step(100, 20, 110), 100);
  EXPECT_EQ(end_step(0, -20, 100), 0);
}

void press_axis(test::EditorRig& rig, int axis, float sign, int times) {
  for (int i = 0; i < times; ++i) {
    rig.st.editor.move_sign = sign;
    if (axis == 1) step_cursor_x(rig.app);
    if (axis == 2) step_cursor_y(rig.app);
    if (axis == 3) step_cursor_z(rig.app);
  }
}

TEST(CursorSteps, SixStepsFromTheOriginStopAtTheCubeSide) {
  for (int axis = 1; axis <= 3; ++axis) {
    auto rig = test::make_editor();
    State& st = rig->st;
    press_axis(*rig, axis, -1, 1);
    EXPECT_EQ(marker_coordinate(st, 4, axis), 0);
    press_axis(*rig, axis, 1, 6);
    EXPECT_EQ(marker_coordinate(st, 4, axis), 100);
    // Every press redraws, refused or not, and updates the read-out.
    EXPECT_EQ(rig->sys.frames(), 7);
    EXPECT_EQ(rig->text(2 + axis, 16, 6), "= 100 ");
  }
}

TEST(CursorSteps, WithSize110XStopsAt100AndYAndZReach110) {
  auto rig = test::make_editor();
  State& st = rig->st;
  st.editor.work_size = 110;
  for (int axis = 1; axis <= 3; ++axis) press_axis(*rig, axis, 1, 6);
  EXPECT_EQ(anchor_point(st), (Point3{100, 110, 110}));
}

TEST(CursorSteps, WithAStartPointAStepPastABoundIsRefusedOnEveryAxis) {
  auto rig = test::make_editor();
  State& st = rig->st;
  st.editor.work_size = 110;
  rig->cursor({100, 100, 100});
  enter_point(rig->app);
  for (int axis = 1; axis <= 3; ++axis) press_axis(*rig, axis, 1, 1);
  EXPECT_EQ(end_point(st), (Point3{100, 100, 100}));
  for (int axis = 1; axis <= 3; ++axis) press_axis(*rig, axis, -1, 1);
  EXPECT_EQ(end_point(st), (Point3{80, 80, 80}));
  EXPECT_EQ(anchor_point(st), (Point3{100, 100, 100}));
  EXPECT_EQ(rig->text(3, 15, 12), "X= 80 mm    ");
}

TEST(CursorSteps, NothingHappensWhileTheEditorIsOff) {
  auto rig = test::make_editor();
  rig->st.editor.drawing_mode = 0;
  press_axis(*rig, 1, 1, 1);
  EXPECT_EQ(anchor_point(rig->st), (Point3{0, 0, 0}));
  EXPECT_EQ(rig->sys.frames(), 0);
}

TEST(CursorToOrigin, DropsAPendingStartPoint) {
  auto rig = test::make_editor();
  State& st = rig->st;
  rig->cursor({40, 20, 0});
  enter_point(rig->app);
  press_axis(*rig, 1, 1, 1);
  rig->new_tones();
  cursor_to_origin(rig->app);
  EXPECT_EQ(st.editor.cursor_phase, 0);
  EXPECT_EQ(anchor_point(st), (Point3{0, 0, 0}));
  EXPECT_EQ(end_point(st), (Point3{0, 0, 0}));
  EXPECT_EQ(st.model.segment_count, 0);
  EXPECT_EQ(rig->text(22, 69, 12), " 始点を指定 ");
  const auto tones = rig->new_tones();
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_EQ(tones[0].frequency, 1000);
  EXPECT_EQ(tones[0].ticks, 5);
}

TEST(CursorToOrigin, IgnoredInArcModeAndWhileTheEditorIsOff) {
  for (int variant = 0; variant < 2; ++variant) {
    auto rig = test::make_editor();
    State& st = rig->st;
    rig->cursor({40, 20, 0});
    if (variant == 0)
      toggle_arc_mode(rig->app);
    else
      st.editor.drawing_mode = 0;
    rig->new_tones();
    cursor_to_origin(rig->app);
    EXPECT_EQ(anchor_point(st), (Point3{40, 20, 0}));
    EXPECT_TRUE(rig->new_tones().empty());
  }
}

}  // namespace
}  // namespace wv
