// Arc input: R, the two equal legs, the refusal, the locked axis and giving
// the arc up, checked against the invariants of the arc-input values after
// every handler.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/arc_input.h"
#include "editor/drawing_mode.h"
#include "editor/line_entry.h"
#include "tests/editor/editor_rig.h"

namespace wv {
namespace {

// Drives arc input by named keys through the editor's own handlers and compares the cursor points,
// arc values, tones and screen text with worked numbers. A test builds its own rig, places the
// cursor and sends keys through key(), which sets SHIFT, calls one handler and then runs
// expect_invariants, so the steps on the way are checked as well as the end. Rig state carries
// over from key to key, so their order matters. The last tests skip the keys and call
// end_arc_input or arc_step_rule directly.
float axis_value(const Point3& p, int axis) {
  return axis == 1 ? p.x : axis == 2 ? p.y : p.z;
}

// The invariants that hold after every handler of the editor.
void expect_invariants(const State& st) {
  const Point3 a = anchor_point(st), e = end_point(st);
  const int j = index_of(st.arc.first_axis), s = index_of(st.arc.second_axis);
  // With arc mode off the phase is left unchecked, because a plain segment may be pending then
  // (phase 1) or not (phase 0).
  if (st.editor.arc_mode == 0) {
    test::expect_arc_input_ended(st);
    return;
  }
  EXPECT_EQ(st.editor.cursor_phase, 1);
  EXPECT_GE(st.arc.stage, 1);
  if (st.arc.stage == 1) {
    EXPECT_EQ(st.arc.second_axis, 0);
    EXPECT_EQ(st.arc.locked_axis, 0);
    EXPECT_EQ(st.arc.second_leg, 0);
    // Axis and leg are set and cleared together. An arc just started, or one stepped back to its
    // start, has both at zero and still counts as stage 1.
    EXPECT_EQ(st.arc.first_axis == 0, st.arc.first_leg == 0);
    // With no first leg yet, j is 0 and matches no k, so the end point must equal the start on all
    // three axes. With a leg of 40 on x, only x may differ, by exactly 40.
    for (int k = 1; k <= 3; ++k)
      EXPECT_EQ(axis_value(e, k),
                axis_value(a, k) + (k == j ? st.arc.first_leg : 0))
          << "axis " << k;
  } else {
    EXPECT_EQ(st.arc.stage, 2);
    // For axis numbers 0 to 3, these three checks together admit only 1, 2 and 3 in some order.
    // The sum alone would pass 2, 2, 2 or 3, 3, 0; the inequality and the non-zero product rule
    // those out.
    EXPECT_EQ(j + s + index_of(st.arc.locked_axis), 6);
    EXPECT_NE(j, s);
    EXPECT_GT(j * s * index_of(st.arc.locked_axis), 0);
    // The legs agree in size but not necessarily in sign: 40 and -40 is a valid pair, a quarter
    // circle turning the other way.
    EXPECT_EQ(std::fabs(st.arc.first_leg), std::fabs(st.arc.second_leg));
    EXPECT_GT(std::fabs(st.arc.first_leg), 0);
    for (int k = 1; k <= 3; ++k) {
      const float leg = k == j   ? st.arc.first_leg
                        : k == s ? st.arc.second_leg
                                 : 0;
      EXPECT_EQ(axis_value(e, k), axis_value(a, k) + leg) << "axis " << k;
    }
  }
}

// One key of the editor as the main loop dispatches it: X/Y/Z with
// move_sign from SHIFT, R, RETURN, BS, O.
void key(test::EditorRig& rig, const std::string& k) {
  const bool shifted = k.rfind("S-", 0) == 0;
  const std::string name = shifted ? k.substr(2) : k;
  rig.shift(shifted);
  rig.st.editor.move_sign = shifted ? -1 : 1;
  if (name == "X") step_cursor_x(rig.app);
  if (name == "Y") step_cursor_y(rig.app);
  if (name == "Z") step_cursor_z(rig.app);
  if (name == "R") toggle_arc_mode(rig.app);
  if (name == "RET") enter_point(rig.app);
  if (name == "BS") cut_last_segment(rig.app);
  if (name == "O") cursor_to_origin(rig.app);
  rig.shift(false);
  expect_invariants(rig.st);
}

void keys(test::EditorRig& rig, std::initializer_list<const char*> list) {
  for (const char* k : list) key(rig, k);
}

TEST(ArcMode, RFixesTheStartPointWithItsTones) {
  auto rig = test::make_editor();
  State& st = rig->st;
  rig->cursor({20, 20, 0});
  key(*rig, "R");
  EXPECT_EQ(st.editor.arc_mode, 1);
  EXPECT_EQ(st.arc.stage, 1);
  EXPECT_EQ(st.editor.cursor_phase, 1);
  EXPECT_EQ(end_point(st), (Point3{20, 20, 0}));
  const auto tones = rig->new_tones();
  // Five tones fall from 4000 to 2000 in steps of 500, then a separate one-tick tone at 2000
  // follows.
  const float want[] = {4000, 3500, 3000, 2500, 2000, 2000};
  ASSERT_EQ(tones.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(tones[i].frequency, want[i]);
  EXPECT_EQ(tones[5].ticks, 1);
  EXPECT_EQ(rig->text(18, 69, 9), "円を 描く");
  EXPECT_EQ(rig->text(22, 69, 12), " 終点を指定 ");
  EXPECT_EQ(rig->text(7, 15, 13), "R = 0 mm     ");
}

// Two kinds of refusal are told apart. A single step that leaves the cube, such as x from 100 to
// 120, is dropped without a tone. When the step itself fits but the lengthened leg does not, the
// refusal tone sounds: from y 80 a step of 20 reaches 100, but matching a first leg of 40 would
// need 120. Either way the arc stays in stage 1 with its first leg kept, so another direction can
// still be tried.
TEST(ArcMode, TheWorkedInputsOfTheLegs) {
  const struct {
    const char* name;
    Point3 start;
    std::initializer_list<const char*> keys;
    Point3 end;
    float stage, first_axis, second_axis, locked, first_leg, second_leg;
    int refusals;
  } cases[] = {
      {"x x then y: the second leg is lengthened",
       {20, 20, 0},
       {"R", "X", "X", "Y"},
       {60, 60, 0},
       2,
       1,
       2,
       3,
       40,
       40,
       0},
      {"x x then y with no room above: refused",
       {20, 80, 0},
       {"R", "X", "X", "Y"},
       {60, 80, 0},
       1,
       1,
       0,
       0,
       40,
       0,
       1},
      {"then shift+y goes down",
       {20, 80, 0},
       {"R", "X", "X", "Y", "S-Y"},
       {60, 40, 0},
       2,
       1,
       2,
       3,
       40,
       -40,
       1},
      {"x then y y: the first leg follows",
       {20, 20, 0},
       {"R", "X", "Y", "Y"},
       {60, 60, 0},
       2,
       1,
       2,
       3,
       40,
       40,
       0},
      {"the locked axis does not move",
       {20, 20, 0},
       {"R", "X", "Y", "Z", "S-Z"},
       {40, 40, 0},
       2,
       1,
       2,
       3,
       20,
       20,
       0},
      {"x then shift+x: back to no first leg",
       {20, 20, 0},
       {"R", "X", "S-X"},
       {20, 20, 0},
       1,
       0,
       0,
       0,
       0,
       0,
       0},
      {"then y starts the first leg on y",
       {20, 20, 0},
       {"R", "X", "S-X", "Y"},
       {20, 40, 0},
       1,
       2,
       0,
       0,
       20,
       0,
       0},
      {"first leg past the cube: silently refused",
       {100, 20, 0},
       {"R", "X"},
       {100, 20, 0},
       1,
       0,
       0,
       0,
       0,
       0,
       0},
      {"a second leg that would leave the cube: silently refused",
       {0, 0, 0},
       {"R", "Z", "Z", "Z", "S-X"},
       {0, 0, 60},
       1,
       3,
       0,
       0,
       60,
       0,
       0},
      {"second leg along y below the first: lengthened to its size",
       {0, 0, 0},
       {"R", "Z", "Z", "Z", "Y"},
       {0, 60, 60},
       2,
       3,
       2,
       1,
       60,
       60,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto rig = test::make_editor();
    State& st = rig->st;
    rig->cursor(c.start);
    for (const char* k : c.keys) key(*rig, k);
    EXPECT_EQ(end_point(st), c.end);
    EXPECT_EQ(anchor_point(st), c.start);
    EXPECT_EQ(st.editor.arc_mode, 1);
    EXPECT_EQ(st.arc.stage, c.stage);
    EXPECT_EQ(st.arc.first_axis, c.first_axis);
    EXPECT_EQ(st.arc.second_axis, c.second_axis);
    EXPECT_EQ(st.arc.locked_axis, c.locked);
    EXPECT_EQ(st.arc.first_leg, c.first_leg);
    EXPECT_EQ(st.arc.second_leg, c.second_leg);
    int refusals = 0;
    // The list also holds the tones of R and of other keys, so only the refusal's pair of
    // frequency and ticks is counted.
    for (const ToneRecord& t : rig->new_tones())
      if (t.frequency == 500 && t.ticks == 3) ++refusals;
    EXPECT_EQ(refusals, c.refusals);
  }
}

TEST(ArcMode, ReadOutShowsTheFirstLeg) {
  auto rig = test::make_editor();
  rig->cursor({60, 20, 0});
  keys(*rig, {"R", "S-X", "S-X"});
  EXPECT_EQ(rig->text(3, 15, 13), "X= 20 mm     ");
  // The value is the signed leg, not the distance from the origin: from x 60 two steps back give x
  // 20 and a leg of -40.
  EXPECT_EQ(rig->text(7, 15, 13), "R =-40 mm    ");
  EXPECT_EQ(rig->colour(7, 15), 1);
}

// After X and Y both legs are 20, so one step back on either axis brings a leg to zero. Unlike in
// stage 1, where the same step only clears the first axis and arc mode stays on, this ends the
// input and returns both cursor points to the start.
TEST(ArcMode, ALegBackToLengthZeroInStageTwoAbandonsTheArc) {
  for (auto list : {std::initializer_list<const char*>{"R", "X", "Y", "S-X"},
                    std::initializer_list<const char*>{"R", "X", "Y", "S-Y"}}) {
    auto rig = test::make_editor();
    State& st = rig->st;
    rig->cursor({20, 20, 0});
    for (const char* k : list) key(*rig, k);
    EXPECT_EQ(st.editor.arc_mode, 0);
    EXPECT_EQ(st.editor.cursor_phase, 0);
    EXPECT_EQ(anchor_point(st), (Point3{20, 20, 0}));
    EXPECT_EQ(end_point(st), (Point3{20, 20, 0}));
    EXPECT_EQ(rig->text(22, 69, 12), " 始点を指定 ");
    EXPECT_EQ(st.model.segment_count, 0);
  }
}

TEST(ArcMode, StageTwoTestsBothCoordinatesWithTheSameStep) {
  // Legs +X and -Y from (80, 40, 0): end point (100, 20, 0). X would take
  // x to 120: refused.
  auto rig = test::make_editor();
  State& st = rig->st;
  rig->cursor({80, 40, 0});
  keys(*rig, {"R", "X", "S-Y", "X"});
  EXPECT_EQ(end_point(st), (Point3{100, 20, 0}));
  // SHIFT+Y: the room test moves both coordinates by -20 (x 80, y 0, both
  // inside); then the first leg follows to +40 and x ends outside.
  keys(*rig, {"S-Y"});
  EXPECT_EQ(end_point(st), (Point3{120, 0, 0}));
  EXPECT_EQ(st.arc.first_leg, 40);
  EXPECT_EQ(st.arc.second_leg, -40);
}

TEST(ArcMode, ReturnInStageOneOnlySoundsItsTone) {
  auto rig = test::make_editor();
  State& st = rig->st;
  rig->cursor({20, 20, 0});
  keys(*rig, {"R", "X"});
  // Drops the tones of R and X, so that the count below covers RETURN alone.
  rig->new_tones();
  key(*rig, "RET");
  EXPECT_EQ(st.arc.stage, 1);
  EXPECT_EQ(st.model.segment_count, 0);
  const auto tones = rig->new_tones();
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_EQ(tones[0].frequency, 2000);
}

TEST(ArcMode, ReturnInStageTwoAddsTheArcAndLeavesTheCursorAtItsEnd) {
  auto rig = test::make_editor();
  State& st = rig->st;
  rig->cursor({20, 20, 0});
  keys(*rig, {"R", "X", "X", "Y", "RET"});
  EXPECT_EQ(st.model.segment_count, 5);
  EXPECT_EQ(st.editor.arc_mode, 0);
  EXPECT_EQ(st.editor.cursor_phase, 0);
  EXPECT_EQ(anchor_point(st), (Point3{60, 60, 0}));
  // Segment n, counted from 0, has its ends at points 2n+1 and 2n+2, so the five segments run from
  // point 1 to point 10. With x as the first axis they are stored from start to end.
  EXPECT_EQ(model_point(st.model, 1), (Point3{20, 20, 0}));
  EXPECT_EQ(model_point(st.model, 10), (Point3{60, 60, 0}));
  EXPECT_EQ(rig->text(22, 69, 12), " 始点を指定 ");
}

TEST(ArcMode, ShiftReturnAtTheEndOfAnArcErasesTheStraightSegmentFirst) {
  auto rig = test::make_editor();
  State& st = rig->st;
  rig->segments({{{20, 20, 0}, {60, 60, 0}}});
  rig->cursor({20, 20, 0});
  keys(*rig, {"R", "X", "X", "Y", "S-RET"});
  // One straight segment less and five arc segments more give 5; had the straight one stayed,
  // there would be 6. Point 1 cannot show this by itself, since both begin at (20, 20, 0).
  EXPECT_EQ(st.model.segment_count, 5);
  EXPECT_EQ(model_point(st.model, 1), (Point3{20, 20, 0}));
}

TEST(ArcMode, RAgainEndsTheInputWithTheCursorAtTheStart) {
  auto rig = test::make_editor();
  State& st = rig->st;
  rig->segments({{{0, 0, 0}, {80, 40, 20}}});
  rig->cursor({20, 20, 0});
  keys(*rig, {"R", "X", "Y"});
  rig->new_tones();
  key(*rig, "R");
  EXPECT_EQ(st.editor.arc_mode, 0);
  EXPECT_EQ(st.editor.cursor_phase, 0);
  EXPECT_EQ(anchor_point(st), (Point3{20, 20, 0}));
  // The extent is that of the stored segment, 80 along x; the abandoned legs add nothing to it.
  EXPECT_EQ(st.extent.largest, 80);
  const auto tones = rig->new_tones();
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_EQ(tones[0].frequency, 3000);
  EXPECT_EQ(tones[0].ticks, 5);
  EXPECT_EQ(rig->text(7, 15, 13), "             ");
  EXPECT_EQ(rig->text(22, 69, 12), " 始点を指定 ");
}

// Each block needs a fresh rig, since its condition must be the only reason for R to be ignored.
// In the first, RETURN and X leave a segment pending, and R must not disturb its phase.
TEST(ArcMode, RIsIgnoredWhileASegmentIsPendingOrWhenArcsAreOff) {
  {
    auto rig = test::make_editor();
    keys(*rig, {"RET", "X", "R"});
    EXPECT_EQ(rig->st.editor.arc_mode, 0);
    EXPECT_EQ(rig->st.editor.cursor_phase, 1);
  }
  {
    auto rig = test::make_editor();
    rig->st.enabled.arcs = 0;
    rig->new_tones();
    key(*rig, "R");
    EXPECT_EQ(rig->st.editor.arc_mode, 0);
    EXPECT_TRUE(rig->new_tones().empty());
  }
  {
    auto rig = test::make_editor();
    rig->st.editor.drawing_mode = 0;
    key(*rig, "R");
    EXPECT_EQ(rig->st.editor.arc_mode, 0);
  }
}

TEST(ArcMode, BsAndOAreIgnoredInArcMode) {
  auto rig = test::make_editor();
  State& st = rig->st;
  rig->segments({{{0, 0, 0}, {20, 20, 0}}});
  rig->cursor({20, 20, 0});
  keys(*rig, {"R", "X"});
  rig->new_tones();
  keys(*rig, {"BS", "O"});
  // Silence shows that the keys were ignored outright. The lines below cover what each could have
  // changed: BS the stored segment, O the end point.
  EXPECT_TRUE(rig->new_tones().empty());
  EXPECT_EQ(st.model.segment_count, 1);
  EXPECT_EQ(end_point(st), (Point3{40, 20, 0}));
  EXPECT_EQ(st.editor.arc_mode, 1);
}

TEST(ArcMode, EndArcInputLeavesTheEditorReadyForAStartPoint) {
  auto rig = test::make_editor();
  State& st = rig->st;
  rig->cursor({20, 20, 0});
  keys(*rig, {"R", "X", "Y"});
  end_arc_input(st);
  EXPECT_EQ(st.editor.cursor_phase, 0);
  // Called by hand because end_arc_input was not reached through key().
  expect_invariants(st);
}

TEST(ArcStepRule, OffTheGridTheLegStillComesBackToZero) {
  // A start point left on an inner arc point by a cut.
  ArcLegs arc;
  arc.stage = 1;
  const std::array<float, 3> a{12.36067f, 0, 38.04226f};
  std::array<float, 3> e = a;
  // The leg goes 20, 40, 60, 40, 20, 0. Adding and subtracting 20 on a value like 12.36067 can
  // lose its last bits in single precision, so the exact comparisons below require that rounding
  // neither leaves a tiny leg behind nor shifts the end point from the start.
  for (float d : {20.0f, 20.0f, 20.0f, -20.0f, -20.0f, -20.0f})
    arc_step_rule(arc, a, e, 1, d, 100);
  EXPECT_EQ(arc.first_axis, 0);
  EXPECT_EQ(arc.first_leg, 0);
  EXPECT_EQ(e, a);
}

TEST(ArcStepRule, StageZeroAndTheLockedAxisMoveNothing) {
  const std::array<float, 3> a{20, 20, 0};
  std::array<float, 3> e{40, 40, 0};
  ArcLegs idle;
  EXPECT_EQ(arc_step_rule(idle, a, e, 1, 20, 100), ArcStepResult::done);
  // In order: stage, first, second and locked axis, then the two legs. They match the end point,
  // which lies 20 from the start on x and y.
  ArcLegs two{2, 1, 2, 3, 20, 20};
  EXPECT_EQ(arc_step_rule(two, a, e, 3, 20, 100), ArcStepResult::done);
  // Both calls share e, so this one check covers the idle arc and the locked axis. The result
  // cannot show it, as done is returned even when nothing moves.
  EXPECT_EQ(e, (std::array<float, 3>{40, 40, 0}));
  EXPECT_EQ(two.first_leg, 20);
}

}  // namespace
}  // namespace wv
