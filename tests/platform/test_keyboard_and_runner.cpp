// The keyboard and the key-script runner of the service layer on their
// own, without a backend: the PC-98 keyboard buffer holds 16 characters and
// loses further presses; an @N step is due once N frames were shown since
// the step before it; SHIFT of a shifted key step stays held until the next
// step is released.
#include <gtest/gtest.h>

#include <string>

#include "platform/services/keyboard.h"
#include "platform/services/script_runner.h"

namespace wv {
namespace {

KeyEvent character(std::uint8_t code) {
  KeyEvent key;
  key.code = code;
  return key;
}

KeyEvent trapped(int n) {
  KeyEvent key;
  key.trap = n;
  return key;
}

TEST(Keyboard, TheBufferKeepsTheFirstSixteenCharactersInOrder) {
  Keyboard keyboard;
  for (int i = 0; i < 20; ++i) keyboard.deliver(character('A' + i));
  std::string taken;
  while (!keyboard.empty()) taken += static_cast<char>(keyboard.take());
  EXPECT_EQ(taken, "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(keyboard.take(), -1);
}

TEST(Keyboard, TrapsOfKeyNumbersOutsideTheTableAreIgnored) {
  Keyboard keyboard;
  int runs = 0;
  for (int n : {-1, MAX_TRAP + 1}) {
    keyboard.set_handler(n, [&] { ++runs; });
    keyboard.trap_on(n);
    EXPECT_FALSE(keyboard.trap_is_on(n)) << n;
    keyboard.deliver(trapped(n));
  }
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(keyboard.empty());
}

TEST(Keyboard, AHandlerMayReplaceItselfWhileItRuns) {
  Keyboard keyboard;
  std::string log;
  keyboard.set_handler(3, [&] {
    log += "first ";
    keyboard.set_handler(3, [&] { log += "second "; });
    log += "still-first ";
  });
  keyboard.trap_on(3);
  keyboard.deliver(trapped(3));
  keyboard.deliver(trapped(3));
  keyboard.trap_off(3);
  keyboard.deliver(trapped(3));
  EXPECT_EQ(log, "first still-first second ");
  EXPECT_TRUE(keyboard.empty());
}

Script script_of(const std::string& text) {
  Script script;
  std::string error;
  EXPECT_TRUE(parse_script(text, script, error)) << error;
  return script;
}

TEST(ScriptRunner, AnAtStepIsDueAfterItsFramesCountedFromTheLastRelease) {
  ScriptRunner runner(script_of("X\n@3 Y\n"));
  EXPECT_FALSE(runner.next_is_due());  // X waits for an idle point
  runner.frame_shown();
  runner.frame_shown();
  EXPECT_EQ(runner.release().kind, ScriptStep::Kind::KEY);
  // The frames before X's release do not count for @3.
  for (int frame = 1; frame <= 3; ++frame) {
    EXPECT_TRUE(runner.waits_for_frames()) << frame;
    EXPECT_FALSE(runner.next_is_due()) << frame;
    runner.frame_shown();
  }
  EXPECT_FALSE(runner.waits_for_frames());
  EXPECT_TRUE(runner.next_is_due());
  runner.release();
  EXPECT_TRUE(runner.done());
  EXPECT_FALSE(runner.next_is_due());
}

TEST(ScriptRunner, ShiftIsHeldFromAShiftedKeyStepToTheNextRelease) {
  ScriptRunner runner(script_of("S-F10\nwait 1\nX\n"));
  EXPECT_FALSE(runner.shift());
  runner.release();
  EXPECT_TRUE(runner.shift());
  EXPECT_EQ(runner.release().kind, ScriptStep::Kind::WAIT);
  EXPECT_FALSE(runner.shift());
  runner.release();
  EXPECT_FALSE(runner.shift());
}

}  // namespace
}  // namespace wv
