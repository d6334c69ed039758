#include "shell/switches.h"

#include <cfloat>
#include <cstdlib>

#include "view/projection.h"

namespace wv {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// True when the word is the switch with this letter: "/" or "-", then the
// letter. Only the first two characters count ("/WAIT" is /W).
bool is_switch(const std::string& word, char letter) {
  return word.size() >= 2 && (word[0] == '/' || word[0] == '-') &&
         word[1] == letter;
}

// The value written after the switch letter: the word from its third
// character on, read as a number.
float value_of(const std::string& word) { return switch_value(word.substr(2)); }

// The first word that is this switch; nullptr when there is none. Later
// words with the same switch are ignored.
// The word holding the task's name is none of them: a path given to /Q
// (/SRV/CLASS/ｶﾀﾞｲ1) is no /S switch.
const std::string* first_switch(const State& st, char letter) {
  const int task_word = task_switch(st).name_word;
  for (int i = 0; i <= MAX_WORD; ++i)
    if (i != task_word && is_switch(st.cmd_words[i], letter))
      return &st.cmd_words[i];
  return nullptr;
}

bool any_switch(const State& st, char letter) {
  return first_switch(st, letter) != nullptr;
}

float limited(float value, float low, float high) {
  if (value < low) value = low;
  if (value > high) value = high;
  return value;
}

// The switch that /F n clears; nullptr for an n outside 0..10 (fractions
// included).
bool* function_switch(State& st, float n) {
  bool* const table[] = {
      &st.enabled.deletion, &st.enabled.zoom_in,     &st.enabled.zoom_out,
      &st.enabled.front,    &st.enabled.plan,        &st.enabled.right,
      &st.enabled.iso,      &st.enabled.third_angle, &st.enabled.drawing,
      &st.enabled.load,     &st.enabled.save,
  };
  for (int i = 0; i <= 10; ++i)
    if (n == static_cast<float>(i)) return table[i];
  return nullptr;
}

}  // namespace

float switch_value(const std::string& text) {
  // Longest leading decimal number: sign, digits, point and fraction,
  // exponent. At least one digit is needed before the exponent.
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && is_digit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && is_digit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  std::size_t end = i;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && is_digit(text[j])) {
      while (j < text.size() && is_digit(text[j])) ++j;
      end = j;
    }
  }
  const double value = std::strtod(text.substr(0, end).c_str(), nullptr);
  // A number beyond the float range is taken as the largest float, so no
  // setting ever becomes infinite (an infinite /W would stop every frame
  // for ever).
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(value);
}

TaskSwitch task_switch(const State& st) {
  TaskSwitch task;
  for (int i = 0; i <= MAX_WORD; ++i) {
    const std::string& word = st.cmd_words[i];
    if (!is_switch(word, 'Q')) continue;
    if (word.size() > 2) {
      task.name = word.substr(2);
      task.name_word = i;
    } else if (i < MAX_WORD) {
      const std::string& next = st.cmd_words[i + 1];
      // A word that starts with "/" is the next switch, unless it is a
      // path (/Q /srv/class/ｶﾀﾞｲ1).
      const bool path = next.find('/', 1) != std::string::npos;
      if (!next.empty() && ((next[0] != '/' && next[0] != '-') || path)) {
        task.name = next;
        task.name_word = i + 1;
      }
    }
    break;
  }
  return task;
}

CheckLevelSwitch check_level_switch(const State& st) {
  CheckLevelSwitch check;
  for (int i = 0; i <= MAX_WORD; ++i) {
    const std::string& word = st.cmd_words[i];
    if (!is_switch(word, 'K')) continue;
    std::string value = word.substr(2);
    if (value.empty() && i < MAX_WORD) {
      const std::string& next = st.cmd_words[i + 1];
      if (!next.empty() &&
          next.find_first_not_of("0123456789") == std::string::npos) {
        value = next;
        check.value_word = i + 1;
      }
    }
    if (value.size() == 1 && value[0] >= '0' && value[0] <= '3')
      check.level = static_cast<float>(value[0] - '0');
    break;
  }
  return check;
}

void apply_wait_switch(App& app) {
  State& st = app.st;
  const std::string* word = first_switch(st, 'W');
  st.view.wait_count = word ? value_of(*word) : 0;
  if (st.view.wait_count == 0)
    calibrate_wait(st.view.wait_count, WAIT_REFERENCE);
}

void apply_switches(App& app) {
  State& st = app.st;

  if (const std::string* word = first_switch(st, 'U'))
    st.editor.grid_unit = value_of(*word);
  st.editor.grid_unit = limited(st.editor.grid_unit, 1, 200);

  if (const std::string* word = first_switch(st, 'S'))
    st.editor.work_size = value_of(*word);
  st.editor.work_size = limited(st.editor.work_size, 1, 1000);

  float z = 0;
  if (const std::string* word = first_switch(st, 'O'))
    z = value_of(*word) * 2.4f;
  if (z == 0) {
    // A model with no positive coordinate has no size to fit; it is shown
    // at zoom 1, as if its extent were 230 mm.
    z = st.extent.largest == 0 ? 230.0f / 230.0f : 230 / st.extent.largest;
  }
  st.view.zoom = limited(z, 0.1f, 10);

  if (any_switch(st, 'V')) st.enabled.guides = 0;
  if (any_switch(st, 'T')) st.enabled.third_angle = 0;
  if (any_switch(st, 'D')) st.enabled.deletion = 0;
  const int task_word = task_switch(st).name_word;
  for (int i = 0; i <= MAX_WORD; ++i) {
    const std::string& word = st.cmd_words[i];
    if (i == task_word || !is_switch(word, 'F')) continue;
    if (bool* flag = function_switch(st, value_of(word))) *flag = false;
  }
  if (any_switch(st, 'R')) st.enabled.arcs = 0;
}

}  // namespace wv
