#include "page/web_keys.h"

#include <cstdint>

#include "platform/machine/kana_layout.h"
#include "platform/machine/sjis.h"

namespace wv {
namespace {

// The character a US keyboard carries at this key position, or 0 (the
// browser names positions after the US layout too).
char us_key_at(const std::string& code) {
  if (code.size() == 4 && code.compare(0, 3, "Key") == 0 && code[3] >= 'A' &&
      code[3] <= 'Z')
    return static_cast<char>(code[3] - 'A' + 'a');
  if (code.size() == 6 && code.compare(0, 5, "Digit") == 0 && code[5] >= '0' &&
      code[5] <= '9')
    return code[5];
  struct Position {
    const char* code;
    char key;
  };
  static const Position POSITIONS[] = {
      {"Minus", '-'},         {"Equal", '='},        {"IntlYen", '|'},
      {"BracketLeft", '['},   {"BracketRight", ']'}, {"Semicolon", ';'},
      {"Quote", '\''},        {"Backslash", '\\'},   {"Comma", ','},
      {"Period", '.'},        {"Slash", '/'},        {"IntlRo", '_'},
      {"IntlBackslash", '_'},
  };
  for (const Position& p : POSITIONS)
    if (code == p.code) return p.key;
  return 0;
}

// Keypad keys keep their characters in kana mode too.
int keypad_code(const std::string& code) {
  if (code.size() == 7 && code.compare(0, 6, "Numpad") == 0 && code[6] >= '0' &&
      code[6] <= '9')
    return code[6];
  struct Keypad {
    const char* code;
    char character;
  };
  static const Keypad KEYPAD[] = {
      {"NumpadDecimal", '.'},  {"NumpadAdd", '+'},    {"NumpadSubtract", '-'},
      {"NumpadMultiply", '*'}, {"NumpadDivide", '/'},
  };
  for (const Keypad& k : KEYPAD)
    if (code == k.code) return k.character;
  return 0;
}

// f･1 .. f10 by the key's name: 1..10, or 0.
int function_key_number(const std::string& key) {
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return 0;
  int n = 0;
  for (std::size_t i = 1; i < key.size(); ++i) {
    if (key[i] < '0' || key[i] > '9') return 0;
    n = n * 10 + (key[i] - '0');
  }
  return (n >= 1 && n <= 10 && key[1] != '0') ? n : 0;
}

}  // namespace

bool is_kana_lock_key(const WebKey& key) {
  return key.key == "ScrollLock" || key.key == "Insert" ||
         key.code == "KanaMode" || key.key == "KanaMode" ||
         key.code == "Lang3" || key.code == "Lang4";
}

bool is_stop_key(const WebKey& key) {
  return key.key == "Pause" || key.key == "End" || key.key == "BrowserStop";
}

std::optional<KeyEvent> translate_web_key(const WebKey& key, bool kana_mode) {
  const bool shift = key.shift;
  const bool other_modifier = key.ctrl || key.alt || key.meta;

  // f･1 .. f10, also with SHIFT or CTRL; a held key does not repeat them.
  if (int n = function_key_number(key.key)) {
    if (key.repeat) return std::nullopt;
    return trap_event(static_cast<KeyNumber>(n), shift);
  }
  if (is_stop_key(key)) {
    if (key.repeat) return std::nullopt;
    return trap_event(KeyNumber::STOP, shift);
  }
  // The cursor keys repeat while held.
  struct Named {
    const char* key;
    int trap;
    int code;
  };
  static const Named NAMED[] = {
      {"ArrowUp", static_cast<int>(KeyNumber::UP), 0},
      {"ArrowLeft", static_cast<int>(KeyNumber::LEFT), 0},
      {"ArrowRight", static_cast<int>(KeyNumber::RIGHT), 0},
      {"ArrowDown", static_cast<int>(KeyNumber::DOWN), 0},
      {"Enter", 0, KEY_RETURN},
      {"Backspace", 0, KEY_BS},
      {"Escape", 0, KEY_ESC},
      {" ", 0, KEY_SPACE},
      {"Tab", 0, 9},
  };
  for (const Named& n : NAMED) {
    if (key.key != n.key) continue;
    if (n.trap != 0) return trap_event(static_cast<KeyNumber>(n.trap), shift);
    return code_event(n.code, shift);
  }
  if (kana_mode) {
    if (other_modifier) return std::nullopt;
    if (int code = keypad_code(key.code)) return code_event(code, shift);
    if (std::uint8_t code = kana_for_key(us_key_at(key.code), shift))
      return code_event(code, shift);
    return std::nullopt;
  }
  // One ASCII character only: anything else has no code on the keyboard.
  if (key.key.size() != 1) return std::nullopt;
  const unsigned char c = static_cast<unsigned char>(key.key[0]);
  if (c <= 0x20 || c >= 0x7F) return std::nullopt;
  const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (letter) {
    if (other_modifier) return std::nullopt;
    const int index = (c | 0x20) - 'a';
    return code_event((shift != key.caps ? 'A' : 'a') + index, shift);
  }
  if (other_modifier && !key.altgraph) return std::nullopt;
  return code_event(c, shift);
}

std::string script_step_name(const KeyEvent& key) {
  const std::string shift = key.shift ? "S-" : "";
  static const char* const TRAP_NAMES[] = {
      "",   "F1", "F2",  "F3", "F4",   "F5",    "F6",  "F7",
      "F8", "F9", "F10", "UP", "LEFT", "RIGHT", "DOWN"};
  if (key.trap >= 1 && key.trap <= 14) return shift + TRAP_NAMES[key.trap];
  if (key.trap == static_cast<int>(KeyNumber::STOP)) return shift + "STOP";
  if (key.trap != 0) return shift + "TRAP " + std::to_string(key.trap);
  switch (key.code) {
    case KEY_RETURN:
      return shift + "RET";
    case KEY_BS:
      return shift + "BS";
    case KEY_ESC:
      return shift + "ESC";
    case KEY_SPACE:
      return shift + "SPACE";
    default:
      break;
  }
  const int c = key.code;
  if (c > 0x20 && c < 0x7F && c != '#' && c != '@')
    return shift + std::string(1, static_cast<char>(c));
  if (c >= 0xA1 && c <= 0xDF)  // half-width katakana
    return shift + sjis_to_utf8(std::string(1, static_cast<char>(c)));
  return shift + "CODE " + std::to_string(c);
}

}  // namespace wv
