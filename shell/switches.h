// The command-line switches /W /U /S /O /V /T /D /F /R, and /Q /K of
// exercise mode.
#pragma once

#include <string>

#include "core/state.h"

namespace wv {

// Longest leading decimal number of text (0 when none).
float switch_value(const std::string& text);
// /W (before the model is read); calibrates when the result is 0.
void apply_wait_switch(App& app);
// /U /S /O /V /T /D /F /R in this order (after compute_extent).
void apply_switches(App& app);

// /Q name: the task of exercise mode, a model file of the current
// directory or a path to one. The name is the word after /Q (or written
// on, /QNAME); a next word that starts with "/" is taken when it is a path
// (holds another "/"). The first /Q word counts. name_word is the index of the
// word holding the name, -1 when there is none (a /Q at the end or before
// another switch).
struct TaskSwitch {
  std::string name;
  int name_word = -1;
};
TaskSwitch task_switch(const State& st);

// /K n (exercise mode only): what the check key shows, 0..3, written on
// (/K2) or as the next word (/K 2); the first /K word counts. level is 3
// (the edges in colour) when there is no /K or its value is none of
// 0, 1, 2, 3. value_word is the index of a separate value word, else -1.
struct CheckLevelSwitch {
  float level = 3;
  int value_word = -1;
};
CheckLevelSwitch check_level_switch(const State& st);

}  // namespace wv
