// The rule that keeps the view label under the picture in step with the
// view angles.
#include <gtest/gtest.h>

#include <memory>

#include "core/print_at.h"
#include "core/screen_layout.h"
#include "tests/support/rig.h"

namespace wv {
namespace {

struct Rig : test::Rig {
  std::string label_place() const { return text(23, 59, 8); }
};

TEST(ViewLabel, StandardViewsHaveTheirNames) {
  const struct {
    float yaw, pitch;
    const char* label;
  } cases[] = {
      {45, 35, " 等角図 "}, {0, 0, " 正面図 "}, {0, 90, " 平面図 "},
      {90, 0, "右側面図"},  {45, 0, nullptr},   {90, 90, nullptr},
      {0, 35, nullptr},     {355, 0, nullptr},  {45, 30, nullptr},
  };
  for (const auto& c : cases) {
    const char* label = view_label(c.yaw, c.pitch, Lang::JA);
    if (c.label)
      EXPECT_STREQ(label, c.label) << c.yaw << "," << c.pitch;
    else
      EXPECT_EQ(label, nullptr) << c.yaw << "," << c.pitch;
  }
}

TEST(ViewLabel, PlaceIsKeptOnlyForAnglesOfTheStandardViews) {
  const struct {
    float yaw, pitch;
    bool kept;
  } cases[] = {
      {45, 35, true},  {45, 0, true}, {90, 90, true},  {0, 35, true},
      {45, 30, false}, {5, 0, false}, {0, 355, false}, {180, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(keeps_label_place(c.yaw, c.pitch), c.kept)
        << c.yaw << "," << c.pitch;
}

TEST(ViewLabel, LabelIsPrintedOnceWhenTheViewReachesAStandardView) {
  auto rig = std::make_unique<Rig>();
  State& st = rig->app.st;
  // Given the start view, not yet labelled.
  view_label_rule(rig->app);
  EXPECT_EQ(rig->label_place(), " 等角図 ");
  EXPECT_EQ(rig->sys.screen.cell(23, 59).colour, 14);
  // While the view stays, the label is not printed again.
  print_at(rig->sys.screen, 23, 59, 6, "   →   ");
  view_label_rule(rig->app);
  EXPECT_EQ(rig->label_place(), "   →   ");
  // A view off the standard angles blanks the place.
  st.view.pitch = 30;
  view_label_rule(rig->app);
  EXPECT_EQ(rig->label_place(), "        ");
  EXPECT_EQ(st.view.labelled_pitch, 30);
}

TEST(ViewLabel, PairsOfStandardAnglesKeepWhatThePlaceHolds) {
  auto rig = std::make_unique<Rig>();
  State& st = rig->app.st;
  st.view.yaw = 45;
  st.view.pitch = 0;
  print_at(rig->sys.screen, 23, 59, 6, "   ↓   ");
  view_label_rule(rig->app);
  EXPECT_EQ(rig->label_place(), "   ↓   ");
}

}  // namespace
}  // namespace wv
