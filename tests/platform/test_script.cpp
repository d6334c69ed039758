// Key scripts: parsing and the release of steps at idle points.
#include <gtest/gtest.h>

#include "platform/headless/headless_backend.h"
#include "platform/services/platform.h"
#include "platform/services/script.h"

namespace wv {
namespace {

// The check is an EXPECT because an ASSERT returns without a value and so cannot be used in a
// function that returns one. After a failure the caller still gets whatever was parsed.
Script parse(const std::string& text) {
  Script script;
  std::string error;
  EXPECT_TRUE(parse_script(text, script, error)) << error;
  return script;
}

TEST(ScriptParse, StepsOfEveryKind) {
  Script s = parse(
      "# comment\n\nF10\nS-F8\nUP\nRET\nS-RET\nX\nx\nﾗ\nCODE 215\n"
      "wait 0.5\ndump a\ndisk out\n@3 STOP\nS-ESC\nSPACE\nBS\n");
  ASSERT_EQ(s.steps.size(), 16u);
  EXPECT_EQ(s.steps[0].keys[0].trap, 10);
  EXPECT_TRUE(s.steps[1].keys[0].shift);
  EXPECT_EQ(s.steps[1].keys[0].trap, 8);
  EXPECT_EQ(s.steps[2].keys[0].trap, 11);
  EXPECT_EQ(s.steps[3].keys[0].code, 13);
  EXPECT_TRUE(s.steps[4].keys[0].shift);
  EXPECT_EQ(s.steps[5].keys[0].code, 'X');
  EXPECT_EQ(s.steps[6].keys[0].code, 'x');
  // The kana is several bytes in UTF-8 but becomes one key with the half-width code 215, the same
  // as CODE 215 in the next step.
  EXPECT_EQ(s.steps[7].keys[0].code, 215);
  EXPECT_EQ(s.steps[8].keys[0].code, 215);
  EXPECT_EQ(s.steps[9].kind, ScriptStep::Kind::WAIT);
  EXPECT_DOUBLE_EQ(s.steps[9].seconds, 0.5);
  EXPECT_EQ(s.steps[10].text, "a");
  EXPECT_EQ(s.steps[11].text, "out");
  EXPECT_EQ(s.steps[12].at_frames, 3);
  EXPECT_EQ(s.steps[12].keys[0].trap, 30);
  EXPECT_EQ(s.steps[13].keys[0].code, 27);
  EXPECT_EQ(s.steps[0].line, 3);
}

TEST(ScriptParse, ShiftGoesWithEveryKindOfKeyStep) {
  const struct {
    const char* step;
    int trap;
    int code;
  } cases[] = {
      {"S-CODE 65", 0, 65}, {"S-code 215", 0, 215}, {"S-ﾗ", 0, 0xD7},
      {"S-STOP", 30, 0},    {"S-SPACE", 0, 32},     {"S-x", 0, 'x'},
  };
  // A key step carries either a trap number or a character code, and the other stays 0. SHIFT is a
  // flag beside them and changes neither: S-x keeps the small x.
  for (const auto& c : cases) {
    Script s = parse(std::string(c.step) + "\n");
    ASSERT_EQ(s.steps.size(), 1u) << c.step;
    ASSERT_EQ(s.steps[0].keys.size(), 1u) << c.step;
    EXPECT_EQ(s.steps[0].kind, ScriptStep::Kind::KEY) << c.step;
    EXPECT_TRUE(s.steps[0].keys[0].shift) << c.step;
    EXPECT_EQ(s.steps[0].keys[0].trap, c.trap) << c.step;
    EXPECT_EQ(s.steps[0].keys[0].code, c.code) << c.step;
  }
}

TEST(ScriptParse, AShiftedCodeStepKeepsItsLineAndFrameCount) {
  Script s = parse("F1\n@3 S-CODE 65\nS-CODE 66\n");
  ASSERT_EQ(s.steps.size(), 3u);
  EXPECT_EQ(s.steps[1].line, 2);
  EXPECT_EQ(s.steps[1].at_frames, 3);
  EXPECT_EQ(s.steps[2].line, 3);
  // -1 stands for a step without @N. The count of 3 belongs to its own step and is not carried
  // over to the next.
  EXPECT_EQ(s.steps[2].at_frames, -1);
  EXPECT_TRUE(s.steps[2].keys[0].shift);
}

TEST(ScriptParse, BadStepNamesItsLine) {
  using namespace std::string_literals;
  // Usual number parsers accept "nan" and "inf", and comparisons with a NaN are false, so a range
  // check can miss it. 1e20 is a proper number but far too large for an int. The s suffix keeps
  // the NUL bytes in the strings; a plain literal would end at the first one.
  const std::string bad[] = {"F11", "wait x", "disk sideways", "CODE 300",
                             "hello", "@x F1", "dump ../up", "wait nan",
                             "wait inf", "@1e20 F1", "S-CODE 300", "S-wait 1",
                             "CODE nan", "S-CODE -nan",
                             // A NUL byte ends no number.
                             "CODE \0"s, "CODE 6\0"s, "wait 1\0"s, "@1\0 F1"s};
  for (const std::string& step : bad) {
    Script s;
    std::string error;
    EXPECT_FALSE(parse_script(std::string("F1\n") + step + "\n", s, error))
        << step;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_NE(error.find(step), std::string::npos) << error;
  }
}

// A headless service layer fed by a script.
struct Scripted {
  // The backend must stay declared before sys: members are built in this order, and sys is given
  // the backend in its constructor.
  HeadlessBackend backend;
  Platform sys;
  explicit Scripted(const std::string& text) : sys(backend, options(text)) {}
  static PlatformOptions options(const std::string& text) {
    PlatformOptions o;
    o.has_script = true;
    o.script = parse(text);
    return o;
  }
};

TEST(ScriptRun, KeysAreReleasedAtTheSecondEmptyPoll) {
  Scripted run("X\nY\n");
  Platform& sys = run.sys;
  // The first empty poll returns -1 and the second releases a step. The count starts again after
  // each key, hence the -1 between X and Y. With the script used up, the second empty poll ends
  // the run instead.
  EXPECT_EQ(sys.read_key(), -1);
  EXPECT_EQ(sys.read_key(), 'X');
  EXPECT_EQ(sys.read_key(), -1);
  EXPECT_EQ(sys.read_key(), 'Y');
  EXPECT_EQ(sys.read_key(), -1);
  EXPECT_THROW(sys.read_key(), ProgramExit);
}

TEST(ScriptRun, WaitStepsAdvanceTheVirtualClockWithoutSleeping) {
  Scripted run("wait 5\nwait 2.5\nX\n");
  HeadlessBackend& backend = run.backend;
  Platform& sys = run.sys;
  sys.read_key();
  // This single read works through both wait steps, 5 + 2.5 = 7.5 seconds on the virtual clock,
  // before it releases X.
  EXPECT_EQ(sys.read_key(), 'X');
  EXPECT_DOUBLE_EQ(backend.now_s(), 7.5);
}

TEST(ScriptRun, TimedWaitTakesStepsAtOnceAndAWaitStepEndsIt) {
  Scripted run("wait 0.25\nwait 3\nX\n");
  HeadlessBackend& backend = run.backend;
  Platform& sys = run.sys;
  // The first step moves the clock to 0.25. The second would end at 3.25, past the limit of 1, so
  // the wait stops at 1.0 and the remaining 2.25 seconds are dropped: the next wait meets X, not
  // the rest of that step.
  sys.wait_key_or_time(1);
  // 0.25 s passed, then the 3-second step outlasted the rest of the wait.
  EXPECT_DOUBLE_EQ(backend.now_s(), 1.0);
  sys.wait_key_or_time(1);
  EXPECT_DOUBLE_EQ(backend.now_s(), 1.0);  // X ended it at once
  EXPECT_EQ(sys.read_key(), 'X');
}

TEST(ScriptRun, WithNoStepLeftATimedWaitRunsOutAndAWaitForAKeyEndsTheRun) {
  Scripted run("S-X\nwait 0.5\n");
  HeadlessBackend& backend = run.backend;
  Platform& sys = run.sys;
  sys.read_key();
  EXPECT_EQ(sys.read_key(), 'X');
  EXPECT_EQ(sys.shift_held(), 1);
  // The wait step taken inside the timed wait releases SHIFT.
  sys.wait_key_or_time(2);
  EXPECT_EQ(sys.shift_held(), 0);
  // The step's 0.5 seconds count towards the 2, and the remaining 1.5 run out with no step left.
  // The next wait adds its full 3, giving 5.0.
  EXPECT_DOUBLE_EQ(backend.now_s(), 2.0);
  sys.wait_key_or_time(3);
  EXPECT_DOUBLE_EQ(backend.now_s(), 5.0);
  try {
    // A time of 0 sets no limit, so only a key could end this wait. None can come from a finished
    // script, so the run ends with status 0.
    sys.wait_key_or_time(0);
    FAIL() << "the run did not end";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 0);
  }
}

TEST(ScriptRun, StepAfterFramesIsReleasedWhileBusy) {
  Scripted run("@2 STOP\n");
  Platform& sys = run.sys;
  int stops = 0;
  sys.set_key_handler(30, [&] { ++stops; });
  // The trap must be on before the frames are shown, since a trap key that arrives while its trap
  // is off is dropped.
  sys.key_trap_on(30);
  sys.frame_shown();
  EXPECT_EQ(stops, 0);
  // The second frame makes @2 due, and frame_shown itself releases STOP and runs its handler,
  // without a read_key call.
  sys.frame_shown();
  EXPECT_EQ(stops, 1);
}

TEST(ScriptRun, ShiftStaysHeldUntilTheNextStep) {
  Scripted run("S-X\nY\n");
  Platform& sys = run.sys;
  sys.read_key();
  EXPECT_EQ(sys.read_key(), 'X');
  // Reading X does not let go of SHIFT; the release of Y does.
  EXPECT_EQ(sys.shift_held(), 1);
  sys.read_key();
  EXPECT_EQ(sys.read_key(), 'Y');
  EXPECT_EQ(sys.shift_held(), 0);
}

TEST(ScriptRun, DiskStepsSetTheFaults) {
  Scripted run("disk out\nX\n");
  Platform& sys = run.sys;
  sys.read_key();
  // The disk step gives no key, so the same read takes it and goes on to X. The fault is therefore
  // already set when X is returned.
  EXPECT_EQ(sys.read_key(), 'X');
  EXPECT_THROW(sys.disk.open_read("anything"), RunError);
}

}  // namespace
}  // namespace wv
