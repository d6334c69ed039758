// The task of exercise mode stays the task: its name is no model file the
// student may list, load, delete or save under, in any spelling.
#pragma once

#include <string>

#include "core/state.h"

namespace wv {

// The name in one spelling: letters a-z and the full-width letters, digits
// and signs as the upper-case ASCII ones; half-width katakana as full-width
// ones, a voiced or semi-voiced sound mark joined to the kana before it
// ("ｶﾞ" and "ガ" alike). Other characters, and bytes that are no UTF-8,
// stay as they are.
std::string folded_name(const std::string& utf8);

// True in exercise mode for a name that is the task's in any such spelling.
bool is_task_name(const State& st, const std::string& name);

}  // namespace wv
