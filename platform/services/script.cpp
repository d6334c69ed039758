#include "platform/services/script.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/machine/sjis.h"

namespace wv {
namespace {

// The largest frame count an @N step may wait for (an int, with room).
constexpr double MAX_AT_FRAMES = 1e9;

std::string trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r'))
    --e;
  return s.substr(b, e - b);
}

std::string upper(std::string s) {
  for (auto& c : s)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The whole text as a number; a NUL byte inside it is not its end.
bool parse_number(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

// Named keys: the trapped keys and the control characters.
bool named_key(const std::string& name, KeyEvent& key) {
  struct Named {
    const char* name;
    int trap;
    int code;
  };
  static const Named NAMES[] = {
      {"F1", 1, 0},     {"F2", 2, 0},    {"F3", 3, 0},     {"F4", 4, 0},
      {"F5", 5, 0},     {"F6", 6, 0},    {"F7", 7, 0},     {"F8", 8, 0},
      {"F9", 9, 0},     {"F10", 10, 0},  {"UP", 11, 0},    {"LEFT", 12, 0},
      {"RIGHT", 13, 0}, {"DOWN", 14, 0}, {"STOP", 30, 0},  {"RET", 0, 13},
      {"BS", 0, 8},     {"ESC", 0, 27},  {"SPACE", 0, 32},
  };
  for (const auto& n : NAMES) {
    if (name == n.name) {
      key.trap = n.trap;
      key.code = static_cast<std::uint8_t>(n.code);
      return true;
    }
  }
  return false;
}

bool key_step(const std::string& text, bool shift, ScriptStep& step,
              std::string& reason) {
  KeyEvent key;
  key.shift = shift;
  step.kind = ScriptStep::Kind::KEY;
  if (named_key(text, key)) {
    step.keys.push_back(key);
    return true;
  }
  // One character: its Shift-JIS code (one or two bytes).
  std::string sjis = utf8_to_sjis(text);
  bool one_char =
      (sjis.size() == 1) ||
      (sjis.size() == 2 && is_sjis_lead(static_cast<std::uint8_t>(sjis[0])));
  if (!one_char || (sjis == "?" && text != "?")) {
    reason = "not a key or a single character";
    return false;
  }
  for (char c : sjis) {
    key.code = static_cast<std::uint8_t>(c);
    step.keys.push_back(key);
  }
  return true;
}

}  // namespace

bool parse_step(const std::string& step_text, ScriptStep& step,
                std::string& reason) {
  std::string text = trim(step_text);
  // SHIFT with any key step, CODE n included (the only one with a blank).
  if (text.size() > 2 && text[0] == 'S' && text[1] == '-') {
    std::string inner = text.substr(2);
    if (upper(inner).rfind("CODE ", 0) == 0) {
      ScriptStep coded;
      if (!parse_step(inner, coded, reason)) return false;
      // Only the presses are taken over: the step keeps its line and @N.
      step.kind = coded.kind;
      step.keys = coded.keys;
      for (auto& k : step.keys) k.shift = true;
      return true;
    }
    return key_step(inner, true, step, reason);
  }
  std::string word = text, rest;
  auto blank = text.find(' ');
  if (blank != std::string::npos) {
    word = text.substr(0, blank);
    rest = trim(text.substr(blank + 1));
  }
  std::string keyword = upper(word);
  if (blank != std::string::npos) {
    if (keyword == "WAIT") {
      step.kind = ScriptStep::Kind::WAIT;
      if (!parse_number(rest, step.seconds) || !std::isfinite(step.seconds) ||
          step.seconds < 0) {
        reason = "wait needs a number of seconds";
        return false;
      }
      return true;
    }
    if (keyword == "DUMP") {
      step.kind = ScriptStep::Kind::DUMP;
      if (rest.empty() || rest.find('/') != std::string::npos ||
          rest.find(' ') != std::string::npos || rest == "." || rest == "..") {
        reason = "dump needs a plain name";
        return false;
      }
      step.text = rest;
      return true;
    }
    if (keyword == "DISK") {
      step.kind = ScriptStep::Kind::DISK;
      static const char* OPS[] = {"out",       "in",   "protect",
                                  "unprotect", "full", "free"};
      for (const char* op : OPS) {
        if (rest == op) {
          step.text = rest;
          return true;
        }
      }
      reason = "disk needs out, in, protect, unprotect, full or free";
      return false;
    }
    if (keyword == "CODE") {
      double n = 0;
      // NaN fails the range test, before it could reach the conversion.
      if (!parse_number(rest, n) || !(n >= 0 && n <= 255) ||
          n != static_cast<int>(n)) {
        reason = "CODE needs a number 0..255";
        return false;
      }
      step.kind = ScriptStep::Kind::KEY;
      KeyEvent key;
      key.code = static_cast<std::uint8_t>(n);
      step.keys.push_back(key);
      return true;
    }
    reason = "unknown step";
    return false;
  }
  return key_step(text, false, step, reason);
}

bool parse_script(const std::string& text, Script& script, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string t = trim(line);
    if (t.empty() || t[0] == '#') continue;
    ScriptStep step;
    step.line = number;
    std::string body = t;
    if (t[0] == '@') {
      auto blank = t.find(' ');
      double n = 0;
      if (blank == std::string::npos ||
          !parse_number(t.substr(1, blank - 1), n) || !(n >= 0) ||
          n > MAX_AT_FRAMES || n != static_cast<int>(n)) {
        error = "line " + std::to_string(number) + ": " + t +
                ": @N needs a whole number of frames and a step";
        return false;
      }
      step.at_frames = static_cast<int>(n);
      body = trim(t.substr(blank + 1));
    }
    std::string reason;
    if (!parse_step(body, step, reason)) {
      error = "line " + std::to_string(number) + ": " + t + ": " + reason;
      return false;
    }
    script.steps.push_back(step);
  }
  return true;
}

}  // namespace wv
