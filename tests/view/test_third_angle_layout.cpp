// The numbers of the third-angle layout and the sizing of the display:
// zoom, margins, block sizes, positions and when the model is pre-scaled.
#include <gtest/gtest.h>

#include <memory>

#include "core/model_measures.h"
#include "shell/startup.h"
#include "tests/view/rig.h"
#include "view/third_angle.h"
#include "view/third_angle_layout.h"

namespace wv {
namespace {

// Many short segments along x, each from (i * step, 0, 0) to (i * step +
// step, 0, 0).
void load_many(State& st, int count, float step) {
  WireModel& m = st.model;
  for (int k = 0; k < count; ++k) {
    m.model_x[2 * k + 1] = k * step;
    m.model_x[2 * k + 2] = k * step + step;
  }
  m.model_x[0] = count * step / 2;
  m.segment_count = static_cast<float>(count);
}

void expect_rect(const WindowRect& r, float x1, float y1, float x2, float y2) {
  EXPECT_EQ(r.x1, x1);
  EXPECT_EQ(r.y1, y1);
  EXPECT_EQ(r.x2, x2);
  EXPECT_EQ(r.y2, y2);
}

TEST(ThirdAngleLayout, BuiltInSolidGivesTheTextbookNumbers) {
  // Given the built-in solid (extents 80, 80, 40)
  auto st = std::make_unique<State>();
  load_default_solid(*st);

  // When the display sizes itself
  const ThirdAnglePlan plan = plan_third_angle(*st, THIRD_ANGLE_FREE_BYTES);

  // Then
  ASSERT_TRUE(plan.ok);
  EXPECT_FALSE(plan.prescaled);
  EXPECT_EQ(st->view.zoom, 1);
  const ThirdAngleLayout& l = plan.layout;
  EXPECT_EQ(l.view_margin, 9);
  EXPECT_EQ(l.half_extent, 40);
  EXPECT_EQ(l.width, 138);
  EXPECT_EQ(l.total_width, 196);
  EXPECT_EQ(l.x0, -98);
  EXPECT_EQ(l.y0, -65);
  EXPECT_EQ(l.front_bytes, 5152);
  EXPECT_EQ(l.plan_bytes, 3072);
  EXPECT_EQ(l.right_bytes, 3172);
  EXPECT_EQ(l.total_bytes, 11396);
  EXPECT_EQ(l.front_x, -98);
  EXPECT_EQ(l.front_y, -65);
  EXPECT_EQ(l.plan_x, -98);
  EXPECT_EQ(l.plan_y, 60);
  EXPECT_EQ(l.right_x, 27);
  EXPECT_EQ(l.right_y, -65);
  expect_rect(l.front_capture, -9, -9, 89, 89);
  expect_rect(l.plan_capture, -9, -49, 89, 9);
  expect_rect(l.right_capture, -49, -9, 9, 89);
  // 45 window units between the outlines of front and plan and of front
  // and right side: block edge + margin to the next block's margin.
  EXPECT_EQ((l.plan_y + l.view_margin) - (l.front_y + l.view_margin + 80), 45);
  EXPECT_EQ((l.right_x + l.view_margin) - (l.front_x + l.view_margin + 80), 45);
}

TEST(ThirdAngleLayout, ZoomAndPrescalingFollowTheExtent) {
  const struct {
    float a, b, c;     // box size
    float free_bytes;  // memory for the blocks
    float zoom;        // display zoom after sizing
    bool prescaled;
    float extent;  // model_extent the layout is made from
  } cases[] = {
      {50, 30, 20, THIRD_ANGLE_FREE_BYTES, 1, false, 50},  // not enlarged
      {180, 180, 180, THIRD_ANGLE_FREE_BYTES, 0.5f, false, 180},
      {200, 200, 200, THIRD_ANGLE_FREE_BYTES, 0.45f, false, 200},
      {250, 100, 50, THIRD_ANGLE_FREE_BYTES, 1, true, 90},  // above 200
      // The 180 cube needs 73 596 bytes of blocks: too little memory.
      {180, 180, 180, 65536, 1, true, 90},
  };
  for (const auto& c : cases) {
    auto st = std::make_unique<State>();
    test::load_box(*st, c.a, c.b, c.c);
    const ThirdAnglePlan plan = plan_third_angle(*st, c.free_bytes);
    SCOPED_TRACE(testing::Message() << c.a << " x " << c.b << " x " << c.c
                                    << ", " << c.free_bytes << " bytes");
    ASSERT_TRUE(plan.ok);
    EXPECT_EQ(plan.prescaled, c.prescaled);
    EXPECT_FLOAT_EQ(st->view.zoom, c.zoom);
    EXPECT_EQ(st->extent.largest, c.extent);
    EXPECT_LE(plan.layout.total_bytes, c.free_bytes);
  }
}

TEST(ThirdAngleLayout, LargestUnscaledLayoutFitsTheMemoryBudget) {
  const ThirdAngleLayout l = third_angle_layout(200, 200, 200, 200);
  EXPECT_EQ(l.total_bytes, 90408);
  EXPECT_FALSE(needs_prescaling(l, 220, 200, THIRD_ANGLE_FREE_BYTES));
  EXPECT_TRUE(needs_prescaling(l, 221, 200, THIRD_ANGLE_FREE_BYTES));
  EXPECT_TRUE(needs_prescaling(l, 220, 200.5f, THIRD_ANGLE_FREE_BYTES));
  EXPECT_TRUE(needs_prescaling(l, 220, 200, 90407));
}

TEST(ThirdAngleLayout, PrescalingWorksInWholeWindowUnitsAndRestoresExactly) {
  // Given a box of extent 250 with a fractional corner
  auto st = std::make_unique<State>();
  test::load_box(*st, 250, 100, 50);
  st->model.model_y[3] = 99.7f;
  const auto before = std::make_unique<State>(*st);

  // When it is sized: scaled by 90 / 250, each coordinate rounded down
  const ThirdAnglePlan plan = plan_third_angle(*st, THIRD_ANGLE_FREE_BYTES);
  ASSERT_TRUE(plan.prescaled);
  EXPECT_EQ(st->extent.x, 90);
  EXPECT_EQ(st->extent.y, 36);
  EXPECT_EQ(st->extent.z, 18);
  EXPECT_EQ(st->model.model_y[3], 35);  // INT(99.7 * 0.36) = INT(35.89)
  EXPECT_EQ(st->model.model_x[0], 45);  // the centre is scaled too
  EXPECT_EQ(plan.layout.view_margin, 10);

  // Then putting it back gives the model and its extents of before
  restore_prescaled_model(*st);
  EXPECT_EQ(st->model.model_x, before->model.model_x);
  EXPECT_EQ(st->model.model_y, before->model.model_y);
  EXPECT_EQ(st->model.model_z, before->model.model_z);
  EXPECT_EQ(st->extent.largest, 250);
  EXPECT_EQ(st->extent.y, 100);
}

TEST(ThirdAngleLayout, MoreThan220SegmentsArePrescaledEvenWhenSmall) {
  auto st = std::make_unique<State>();
  load_many(*st, 221, 0.25f);  // extent 55.25
  const ThirdAnglePlan plan = plan_third_angle(*st, THIRD_ANGLE_FREE_BYTES);
  ASSERT_TRUE(plan.ok);
  EXPECT_TRUE(plan.prescaled);
  EXPECT_EQ(st->view.zoom, 1);
  EXPECT_EQ(st->extent.largest, 55);
  EXPECT_EQ(st->model.model_x[2], 0);  // INT(0.25)
}

TEST(ThirdAngleLayout, NothingAboveZeroCannotBeLaidOut) {
  const struct {
    int count;
    float step;
  } cases[] = {
      {12, -10},      // everything at or below 0: 90 / 0
      {221, 0.002f},  // extent 0.442, nothing left after pre-scaling
  };
  for (const auto& c : cases) {
    auto st = std::make_unique<State>();
    load_many(*st, c.count, c.step);
    const auto before = std::make_unique<State>(*st);
    const ThirdAnglePlan plan = plan_third_angle(*st, THIRD_ANGLE_FREE_BYTES);
    EXPECT_FALSE(plan.ok) << c.count;
    EXPECT_FALSE(plan.prescaled);
    EXPECT_EQ(st->model.model_x, before->model.model_x);
  }
}

}  // namespace
}  // namespace wv
