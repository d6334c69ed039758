// The command-line switches: values, limits, the first-match rule and the
// /F table.
#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

#include "shell/switches.h"
#include "tests/support/rig.h"
#include "view/projection.h"

namespace wv {
namespace {

using test::Rig;

// The wait_count the calibration gives (the same on every run).
float calibrated() {
  float count = 0;
  test::FakeBackend backend;
  Platform sys(backend, {});
  App app(sys);
  calibrate_wait(app, count, WAIT_REFERENCE);
  return count;
}

// Start-up with this command line and a model of this extent.
std::unique_ptr<Rig> started(const std::string& line, float extent = 80) {
  auto rig = std::make_unique<Rig>();
  split_command_line(line, rig->app.st.cmd_words, MAX_WORD);
  apply_wait_switch(rig->app);
  rig->app.st.model_extent = extent;
  apply_switches(rig->app);
  return rig;
}

TEST(SwitchValue, ReadsTheLongestLeadingDecimalNumber) {
  const struct {
    const char* text;
    float value;
  } cases[] = {
      {"10", 10},      {"", 0},      {"1.5", 1.5f},  {"X", 0},  {"-1", -1},
      {"+3", 3},       {".5", 0.5f}, {"2.5E1", 25},  {"2E", 2}, {"2E-", 2},
      {"1.5.3", 1.5f}, {"AIT", 0},   {"12AB", 12},   {"-", 0},  {".", 0},
      {"3E-1X", 0.3f}, {"7.", 7},    {"EMO.DAT", 0},
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(switch_value(c.text), c.value) << c.text;
}

TEST(SwitchValue, NumbersBeyondTheFloatRangeAreTheLargestFloat) {
  EXPECT_EQ(switch_value("1E99"), FLT_MAX);
  EXPECT_EQ(switch_value("-1E99"), -FLT_MAX);
}

TEST(Switches, NoSwitchesGiveTheStartValues) {
  auto rig = started("");
  const State& st = rig->app.st;
  EXPECT_EQ(st.wait_count, calibrated());
  EXPECT_EQ(st.grid_unit, 20);
  EXPECT_EQ(st.work_size, 100);
  EXPECT_EQ(st.zoom, 230.0f / 80);
  for (float flag :
       {st.enable_zoom_in, st.enable_zoom_out, st.enable_front, st.enable_plan,
        st.enable_right, st.enable_iso, st.enable_third_angle,
        st.enable_drawing, st.enable_load, st.enable_save, st.enable_delete,
        st.enable_guides, st.arcs_enabled})
    EXPECT_EQ(flag, 1);
}

TEST(Switches, ValuesAreLimitedAndTheFirstWordCounts) {
  const struct {
    const char* line;
    float State::*field;
    float expected;
  } cases[] = {
      {"/U0", &State::grid_unit, 1},
      {"/U", &State::grid_unit, 1},
      {"/U500", &State::grid_unit, 200},
      {"/U2.5", &State::grid_unit, 2.5f},
      {"/UX", &State::grid_unit, 1},
      {"/U10 /U30", &State::grid_unit, 10},
      {"-U30", &State::grid_unit, 30},
      {"/S5000", &State::work_size, 1000},
      {"/S0", &State::work_size, 1},
      {"/S250 /S5", &State::work_size, 250},
      {"/O1", &State::zoom, 2.4f},
      {"/O5", &State::zoom, 10},
      {"/O0", &State::zoom, 230.0f / 80},
      {"/O-1", &State::zoom, 0.1f},
      {"/O1.5", &State::zoom, 1.5f * 2.4f},
      {"/O1 /O2", &State::zoom, 2.4f},
      {"/W100 /W5", &State::wait_count, 100},
      {"/W-5", &State::wait_count, -5},
      {"CUBE /W7", &State::wait_count, 7},
  };
  for (const auto& c : cases)
    EXPECT_EQ(started(c.line)->app.st.*c.field, c.expected) << c.line;
}

TEST(Switches, AWaitOfZeroIsCalibrated) {
  for (const char* line : {"", "/W0", "/WAIT", "/W /W100"})
    EXPECT_EQ(started(line)->app.st.wait_count, calibrated()) << line;
}

TEST(Switches, ModelWithoutExtentIsShownAtZoomOne) {
  EXPECT_EQ(started("", 0)->app.st.zoom, 1);
  EXPECT_EQ(started("/O2", 0)->app.st.zoom, 4.8f);
}

TEST(Switches, FlagSwitchesTakeAwayTheirFeature) {
  const struct {
    const char* line;
    float State::*field;
  } cases[] = {
      {"/V", &State::enable_guides},
      {"/T", &State::enable_third_angle},
      {"-T", &State::enable_third_angle},
      {"/t", &State::enable_third_angle},
      {"/TT /T", &State::enable_third_angle},
      {"/D", &State::enable_delete},
      {"/DEMO.DAT", &State::enable_delete},
      {"/R", &State::arcs_enabled},
      {"/F", &State::enable_delete},
      {"/F0", &State::enable_delete},
      {"/F1", &State::enable_zoom_in},
      {"/F2", &State::enable_zoom_out},
      {"/F3", &State::enable_front},
      {"/F4", &State::enable_plan},
      {"/F5", &State::enable_right},
      {"/F6", &State::enable_iso},
      {"/F7", &State::enable_third_angle},
      {"-F8", &State::enable_drawing},
      {"/F9", &State::enable_load},
      {"/F10", &State::enable_save},
  };
  for (const auto& c : cases) {
    auto rig = started(c.line);
    EXPECT_EQ(rig->app.st.*c.field, 0) << c.line;
    // Nothing else is taken away.
    static const State fresh;
    int changed = 0;
    for (float State::*flag :
         {&State::enable_zoom_in, &State::enable_zoom_out, &State::enable_front,
          &State::enable_plan, &State::enable_right, &State::enable_iso,
          &State::enable_third_angle, &State::enable_drawing,
          &State::enable_load, &State::enable_save, &State::enable_delete,
          &State::enable_guides, &State::arcs_enabled})
      if (rig->app.st.*flag != fresh.*flag) ++changed;
    EXPECT_EQ(changed, 1) << c.line;
  }
}

TEST(Switches, EveryFunctionKeyWordCounts) {
  auto rig = started("/F1 /F2 /F9");
  EXPECT_EQ(rig->app.st.enable_zoom_in, 0);
  EXPECT_EQ(rig->app.st.enable_zoom_out, 0);
  EXPECT_EQ(rig->app.st.enable_load, 0);
  EXPECT_EQ(rig->app.st.enable_front, 1);
}

TEST(Switches, FunctionKeyNumbersOutsideTheTableDoNothing) {
  auto rig = started("/F11 /F-1 /F1.5 /F0.5 /FX1");
  const State& st = rig->app.st;
  EXPECT_EQ(st.enable_zoom_in, 1);
  EXPECT_EQ(st.enable_zoom_out, 1);
  // /FX1 reads no number: it is /F0.
  EXPECT_EQ(st.enable_delete, 0);
}

TEST(Switches, UnknownLettersAndFileNamesAreIgnored) {
  auto rig = started("/X5 -Q CUBE / -");
  const State& st = rig->app.st;
  EXPECT_EQ(st.grid_unit, 20);
  EXPECT_EQ(st.enable_delete, 1);
  EXPECT_EQ(st.enable_third_angle, 1);
}

TEST(Switches, WordsAfterTheTwentyFirstHaveNoEffect) {
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += "/X ";
  EXPECT_EQ(started(twenty + "/T")->app.st.enable_third_angle, 0);
  EXPECT_EQ(started(twenty + "/X /T")->app.st.enable_third_angle, 1);
}

// /Q: where the task's name comes from and which word holds it.
TEST(TaskSwitch, TheNameIsTheNextWordOrWrittenOn) {
  struct Case {
    const char* line;
    const char* name;
    int word;
  } const cases[] = {
      {"/Q KADAI1", "KADAI1", 1},
      {"/U10 -q kadai1 CUBE", "KADAI1", 2},
      {"/QKADAI2", "KADAI2", 0},
      {"/Q KADAI1 /Q OTHER", "KADAI1", 1},  // the first /Q counts
      {"/Q", "", -1},                       // nothing after it
      {"/Q /U10 CUBE", "", -1},             // a switch is no name
      {"CUBE", "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    State st;
    split_command_line(c.line, st.cmd_words, MAX_WORD);
    const TaskSwitch task = task_switch(st);
    EXPECT_EQ(task.name, c.name);
    EXPECT_EQ(task.name_word, c.word);
  }
}

}  // namespace
}  // namespace wv
