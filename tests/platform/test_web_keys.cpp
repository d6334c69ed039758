// The page's keys: browser key presses give the events the window backend
// gives for the same keys, and the recorded step names replay as the same
// events through the key-script parser.
#include <gtest/gtest.h>

#include <ostream>

#include "page/web_keys.h"
#include "platform/services/script.h"

namespace wv {
namespace {

// Turns browser key presses into key events and checks them against a table with one row per
// press. The rows build their presses with two small helpers, and the parameterised test hands
// each to translate_web_key together with the kana state. An event carries either a trap number
// or, when the trap is 0, a character code, next to its shift flag. Further tests check which keys
// are kana locks and that an event's step name parses back into the same event.
struct KeyCase {
  const char* name;
  WebKey key;
  bool kana;
  int trap;  // expected trap, or 0
  int code;  // expected code when trap is 0; -1 = no event
  bool shift;
};

// googletest finds this by its name and shows the row's name in a failure instead of the raw bytes
// of the struct.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

WebKey key(const char* code, const char* name, bool shift = false) {
  WebKey k;
  k.code = code;
  k.key = name;
  k.shift = shift;
  return k;
}

// The press comes in by value, so the result is a changed copy and calls can be nested to set
// several flags, as AltGrSymbol does.
WebKey with(WebKey k, bool WebKey::*flag) {
  k.*flag = true;
  return k;
}

class WebKeyTranslation : public ::testing::TestWithParam<KeyCase> {};

TEST_P(WebKeyTranslation, GivesTheWindowBackendsEvent) {
  const KeyCase& c = GetParam();
  const auto event = translate_web_key(c.key, c.kana);
  // A row that expects no event must leave here, because the checks below read through the
  // optional.
  if (c.trap == 0 && c.code < 0) {
    EXPECT_FALSE(event.has_value());
    return;
  }
  ASSERT_TRUE(event.has_value());
  EXPECT_EQ(event->trap, c.trap);
  if (c.trap == 0) {
    EXPECT_EQ(event->code, c.code);
  }
  EXPECT_EQ(event->shift, c.shift);
}

// Without kana the character comes from the key text, so KeyY with "z" gives 'z', and caps with
// shift gives 'r' because the browser has already settled the case. With kana the position
// decides: KeyO gives 0xD7, yet Numpad7 stays '7'. Ctrl drops the letter R but not F8, and ctrl
// with alt still gives '@' when altgraph is set. A held F3 gives nothing, while a held cursor key
// repeats.
INSTANTIATE_TEST_SUITE_P(
    Keys, WebKeyTranslation,
    ::testing::Values(
        KeyCase{"F1", key("F1", "F1"), false, 1, 0, false},
        KeyCase{"ShiftF10", key("F10", "F10", true), false, 10, 0, true},
        KeyCase{"CtrlF8", with(key("F8", "F8"), &WebKey::ctrl), false, 8, 0,
                false},
        KeyCase{"F11IsTheBrowsers", key("F11", "F11"), false, 0, -1, false},
        KeyCase{"HeldF3DoesNotRepeat", with(key("F3", "F3"), &WebKey::repeat),
                false, 0, -1, false},
        KeyCase{"HeldCursorRepeats",
                with(key("ArrowUp", "ArrowUp"), &WebKey::repeat), false, 11, 0,
                false},
        KeyCase{"Left", key("ArrowLeft", "ArrowLeft"), false, 12, 0, false},
        KeyCase{"Right", key("ArrowRight", "ArrowRight"), false, 13, 0, false},
        KeyCase{"Down", key("ArrowDown", "ArrowDown"), false, 14, 0, false},
        KeyCase{"PauseIsStop", key("Pause", "Pause"), false, 30, 0, false},
        KeyCase{"EndIsStop", key("End", "End"), false, 30, 0, false},
        KeyCase{"Return", key("Enter", "Enter"), false, 0, 13, false},
        KeyCase{"KeypadEnter", key("NumpadEnter", "Enter"), false, 0, 13,
                false},
        KeyCase{"Backspace", key("Backspace", "Backspace"), false, 0, 8, false},
        KeyCase{"Escape", key("Escape", "Escape"), false, 0, 27, false},
        KeyCase{"ShiftSpace", key("Space", " ", true), false, 0, 32, true},
        KeyCase{"Tab", key("Tab", "Tab"), false, 0, 9, false},
        KeyCase{"Letter", key("KeyX", "x"), false, 0, 'x', false},
        KeyCase{"ShiftLetter", key("KeyX", "X", true), false, 0, 'X', true},
        KeyCase{"CapsLetter", with(key("KeyR", "R"), &WebKey::caps), false, 0,
                'R', false},
        KeyCase{"CapsShiftLetter", with(key("KeyR", "r", true), &WebKey::caps),
                false, 0, 'r', true},
        KeyCase{"LayoutDecidesTheLetter", key("KeyY", "z"), false, 0, 'z',
                false},
        KeyCase{"CtrlLetterIsTheBrowsers",
                with(key("KeyR", "r"), &WebKey::ctrl), false, 0, -1, false},
        KeyCase{"Symbol", key("Digit1", "!", true), false, 0, '!', true},
        KeyCase{"AltGrSymbol",
                with(with(with(key("KeyQ", "@"), &WebKey::ctrl), &WebKey::alt),
                     &WebKey::altgraph),
                false, 0, '@', false},
        KeyCase{"NonAsciiHasNoCode", key("Semicolon", "ö"), false, 0, -1,
                false},
        KeyCase{"DeadKey", key("BracketLeft", "Dead"), false, 0, -1, false},
        KeyCase{"KanaByPosition", key("KeyO", "o"), true, 0, 0xD7, false},
        KeyCase{"KanaShifted", key("KeyZ", "Z", true), true, 0, 0xAF, true},
        KeyCase{"KanaYenKey", key("IntlYen", "\\"), true, 0, 0xB0, false},
        KeyCase{"KanaRoKey", key("IntlRo", "\\"), true, 0, 0xDB, false},
        KeyCase{"KanaKeypadDigit", key("Numpad7", "7"), true, 0, '7', false},
        KeyCase{"KanaCursorKey", key("ArrowDown", "ArrowDown"), true, 14, 0,
                false},
        KeyCase{"KanaBacktickGivesNothing", key("Backquote", "`"), true, 0, -1,
                false}));

TEST(WebKeyLocks, KanaLockKeys) {
  EXPECT_TRUE(is_kana_lock_key(key("ScrollLock", "ScrollLock")));
  EXPECT_TRUE(is_kana_lock_key(key("Insert", "Insert")));
  EXPECT_TRUE(is_kana_lock_key(key("KanaMode", "KanaMode")));
  EXPECT_TRUE(is_kana_lock_key(key("Lang3", "Katakana")));
  EXPECT_FALSE(is_kana_lock_key(key("CapsLock", "CapsLock")));
}

// Every event a key can give is named by a step that the key-script parser
// turns back into the same event.
TEST(WebKeyStepNames, ReplayAsTheSameEvent) {
  // Two shift states times 15 traps and 256 codes make 542 events. Trap 0 is not in the list
  // because it marks an event that carries a code.
  std::vector<KeyEvent> events;
  for (int shift = 0; shift < 2; ++shift) {
    for (int trap : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 30})
      events.push_back(KeyEvent{trap, 0, shift == 1});
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and never reach 256.
    for (int code = 0; code < 256; ++code)
      events.push_back(
          KeyEvent{0, static_cast<std::uint8_t>(code), shift == 1});
  }
  for (const KeyEvent& event : events) {
    const std::string name = script_step_name(event);
    // A new script for each event, so that the single step expected below cannot be one from an
    // earlier round.
    Script script;
    std::string error;
    ASSERT_TRUE(parse_script(name + "\n", script, error)) << name << error;
    ASSERT_EQ(script.steps.size(), 1u) << name;
    const ScriptStep& step = script.steps[0];
    ASSERT_EQ(step.kind, ScriptStep::Kind::KEY) << name;
    ASSERT_EQ(step.keys.size(), 1u) << name;
    EXPECT_EQ(step.keys[0].trap, event.trap) << name;
    EXPECT_EQ(step.keys[0].code, event.code) << name;
    EXPECT_EQ(step.keys[0].shift, event.shift) << name;
  }
}

// Shift shows only as the "S-" prefix; a letter's case is in its code, so 'X' without shift is
// plain "X". The number after CODE is decimal: '#' is 35. 0xD7 is the code that KeyO gives under
// kana, written as its half-width character.
TEST(WebKeyStepNames, ReadLikeTheScriptSteps) {
  EXPECT_EQ(script_step_name(KeyEvent{3, 0, false}), "F3");
  EXPECT_EQ(script_step_name(KeyEvent{10, 0, true}), "S-F10");
  EXPECT_EQ(script_step_name(KeyEvent{11, 0, false}), "UP");
  EXPECT_EQ(script_step_name(KeyEvent{30, 0, false}), "STOP");
  EXPECT_EQ(script_step_name(KeyEvent{0, 32, false}), "SPACE");
  EXPECT_EQ(script_step_name(KeyEvent{0, 13, false}), "RET");
  EXPECT_EQ(script_step_name(KeyEvent{0, 'X', false}), "X");
  EXPECT_EQ(script_step_name(KeyEvent{0, 0xD7, false}), "ﾗ");
  EXPECT_EQ(script_step_name(KeyEvent{0, 9, false}), "CODE 9");
  EXPECT_EQ(script_step_name(KeyEvent{0, '#', false}), "CODE 35");
}

}  // namespace
}  // namespace wv
