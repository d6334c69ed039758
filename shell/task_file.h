// The task of exercise mode (/Q name): where it is read from and whether it
// is a task at all.
#pragma once

#include <string>

#include "core/state.h"
#include "shell/switches.h"

namespace wv {

// A task named through a path: it holds a "/" after its first character or
// starts with "./" or "../" ("/srv/class/ｶﾀﾞｲ1", "../tasks/ｶﾀﾞｲ1").
bool is_path_name(const std::string& name);

// Word `index` of the command tail as it was typed (the program's words are
// upper-cased, host paths are not); "" when there is no such word.
std::string typed_word(const std::string& tail, int index);

// Reads the task into st.exercise.task and names it in st.exercise.task_name (a
// path's last part). A plain name is a model file of the current directory; a
// path is read from there, so the tasks can stay outside the students' folder.
// False, with the task left empty, when the file is missing or cannot be
// read, or when it holds no edge (an empty file, garbage): such a task
// would report every empty model as correct.
bool read_task(App& app, const TaskSwitch& task);

}  // namespace wv
