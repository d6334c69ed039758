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
  calibrate_wait(count, WAIT_REFERENCE);
  return count;
}

// Start-up with this command line and a model of this extent.
std::unique_ptr<Rig> started(const std::string& line, float extent = 80) {
  auto rig = std::make_unique<Rig>();
  split_command_line(line, rig->app.st.cmd_words, MAX_WORD);
  apply_wait_switch(rig->app);
  rig->app.st.extent.largest = extent;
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
  EXPECT_EQ(st.view.wait_count, calibrated());
  EXPECT_EQ(st.editor.grid_unit, 20);
  EXPECT_EQ(st.editor.work_size, 100);
  EXPECT_EQ(st.view.zoom, 230.0f / 80);
  for (float flag : {st.enabled.zoom_in, st.enabled.zoom_out, st.enabled.front,
                     st.enabled.plan, st.enabled.right, st.enabled.iso,
                     st.enabled.third_angle, st.enabled.drawing,
                     st.enabled.load, st.enabled.save, st.enabled.deletion,
                     st.enabled.guides, st.enabled.arcs})
    EXPECT_EQ(flag, 1);
}

// The fields the value switches set.
float grid_unit(const State& st) { return st.editor.grid_unit; }
float work_size(const State& st) { return st.editor.work_size; }
float zoom(const State& st) { return st.view.zoom; }
float wait_count(const State& st) { return st.view.wait_count; }

TEST(Switches, ValuesAreLimitedAndTheFirstWordCounts) {
  const struct {
    const char* line;
    float (*field)(const State&);
    float expected;
  } cases[] = {
      {"/U0", grid_unit, 1},
      {"/U", grid_unit, 1},
      {"/U500", grid_unit, 200},
      {"/U2.5", grid_unit, 2.5f},
      {"/UX", grid_unit, 1},
      {"/U10 /U30", grid_unit, 10},
      {"-U30", grid_unit, 30},
      {"/S5000", work_size, 1000},
      {"/S0", work_size, 1},
      {"/S250 /S5", work_size, 250},
      {"/O1", zoom, 2.4f},
      {"/O5", zoom, 10},
      {"/O0", zoom, 230.0f / 80},
      {"/O-1", zoom, 0.1f},
      {"/O1.5", zoom, 1.5f * 2.4f},
      {"/O1 /O2", zoom, 2.4f},
      {"/W100 /W5", wait_count, 100},
      {"/W-5", wait_count, -5},
      {"CUBE /W7", wait_count, 7},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.field(started(c.line)->app.st), c.expected) << c.line;
}

TEST(Switches, AWaitOfZeroIsCalibrated) {
  for (const char* line : {"", "/W0", "/WAIT", "/W /W100"})
    EXPECT_EQ(started(line)->app.st.view.wait_count, calibrated()) << line;
}

TEST(Switches, ModelWithoutExtentIsShownAtZoomOne) {
  EXPECT_EQ(started("", 0)->app.st.view.zoom, 1);
  EXPECT_EQ(started("/O2", 0)->app.st.view.zoom, 4.8f);
}

TEST(Switches, FlagSwitchesTakeAwayTheirFeature) {
  const struct {
    const char* line;
    bool Switches::*field;
  } cases[] = {
      {"/V", &Switches::guides},          {"/T", &Switches::third_angle},
      {"-T", &Switches::third_angle},     {"/t", &Switches::third_angle},
      {"/TT /T", &Switches::third_angle}, {"/D", &Switches::deletion},
      {"/DEMO.DAT", &Switches::deletion}, {"/R", &Switches::arcs},
      {"/F", &Switches::deletion},        {"/F0", &Switches::deletion},
      {"/F1", &Switches::zoom_in},        {"/F2", &Switches::zoom_out},
      {"/F3", &Switches::front},          {"/F4", &Switches::plan},
      {"/F5", &Switches::right},          {"/F6", &Switches::iso},
      {"/F7", &Switches::third_angle},    {"-F8", &Switches::drawing},
      {"/F9", &Switches::load},           {"/F10", &Switches::save},
  };
  for (const auto& c : cases) {
    auto rig = started(c.line);
    EXPECT_EQ(rig->app.st.enabled.*c.field, 0) << c.line;
    // Nothing else is taken away.
    static const State fresh;
    int changed = 0;
    for (bool Switches::*flag :
         {&Switches::zoom_in, &Switches::zoom_out, &Switches::front,
          &Switches::plan, &Switches::right, &Switches::iso,
          &Switches::third_angle, &Switches::drawing, &Switches::load,
          &Switches::save, &Switches::deletion, &Switches::guides,
          &Switches::arcs})
      if (rig->app.st.enabled.*flag != fresh.enabled.*flag) ++changed;
    EXPECT_EQ(changed, 1) << c.line;
  }
}

TEST(Switches, EveryFunctionKeyWordCounts) {
  auto rig = started("/F1 /F2 /F9");
  EXPECT_EQ(rig->app.st.enabled.zoom_in, 0);
  EXPECT_EQ(rig->app.st.enabled.zoom_out, 0);
  EXPECT_EQ(rig->app.st.enabled.load, 0);
  EXPECT_EQ(rig->app.st.enabled.front, 1);
}

TEST(Switches, FunctionKeyNumbersOutsideTheTableDoNothing) {
  auto rig = started("/F11 /F-1 /F1.5 /F0.5 /FX1");
  const State& st = rig->app.st;
  EXPECT_EQ(st.enabled.zoom_in, 1);
  EXPECT_EQ(st.enabled.zoom_out, 1);
  // /FX1 reads no number: it is /F0.
  EXPECT_EQ(st.enabled.deletion, 0);
}

TEST(Switches, UnknownLettersAndFileNamesAreIgnored) {
  auto rig = started("/X5 -Q CUBE / -");
  const State& st = rig->app.st;
  EXPECT_EQ(st.editor.grid_unit, 20);
  EXPECT_EQ(st.enabled.deletion, 1);
  EXPECT_EQ(st.enabled.third_angle, 1);
}

TEST(Switches, WordsAfterTheTwentyFirstHaveNoEffect) {
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += "/X ";
  EXPECT_EQ(started(twenty + "/T")->app.st.enabled.third_angle, 0);
  EXPECT_EQ(started(twenty + "/X /T")->app.st.enabled.third_angle, 1);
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
