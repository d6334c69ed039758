#include "shell/task_file.h"

#include <algorithm>

#include "exercise/edge_set.h"
#include "model/model_file.h"
#include "platform/machine/types.h"
#include "platform/services/disk.h"
#include "storage/file_screens.h"

namespace wv {
namespace {

bool has_edges(const WireModel& model) {
  return !canonical_edges(edges_of(model)).empty();
}

// The task given through a path: its folder is a disk of its own, looked up
// there as the program's disk looks up names (any case).
bool read_task_at(const std::string& path, WireModel& task) {
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = path.substr(slash + 1);
  Disk disk(folder);
  if (disk.host_name_of(name).empty()) return false;
  read_model_file(disk, name, task);
  return true;
}

}  // namespace

bool is_path_name(const std::string& name) {
  return name.find('/', 1) != std::string::npos || name.rfind("./", 0) == 0 ||
         name.rfind("../", 0) == 0;
}

std::string typed_word(const std::string& tail, int index) {
  // The words as the program splits them: leading blanks (single-byte or
  // double-byte, U+3000) dropped, then at every run of blanks.
  static const std::string WIDE_BLANK = "\xE3\x80\x80";
  std::size_t i = 0;
  while (true) {
    if (i < tail.size() && tail[i] == ' ')
      ++i;
    else if (tail.compare(i, WIDE_BLANK.size(), WIDE_BLANK) == 0)
      i += WIDE_BLANK.size();
    else
      break;
  }
  for (int k = 0; i < tail.size(); ++k) {
    const std::size_t blank = std::min(tail.find(' ', i), tail.size());
    if (k == index) return tail.substr(i, blank - i);
    i = tail.find_first_not_of(' ', blank);
    if (i == std::string::npos) break;
  }
  return "";
}

bool read_task(App& app, const TaskSwitch& task) {
  State& st = app.st;
  st.exercise.task = WireModel{};
  try {
    if (is_path_name(task.name)) {
      // The program's words are upper case; the host's path is not.
      std::string path = typed_word(app.sys.command_tail(), task.name_word);
      // Written on (/Q/srv/...): the path follows the switch letter.
      if (st.cmd_words[task.name_word] != task.name) path = path.substr(2);
      if (!read_task_at(path, st.exercise.task)) return false;
      st.exercise.task_name = path.substr(path.find_last_of('/') + 1);
    } else {
      if (file_exists(app, task.name) != 1) return false;
      read_model_file(app.sys.disk, task.name, st.exercise.task);
      st.exercise.task_name = task.name;
    }
  } catch (const RunError&) {
    app.sys.disk.abandon_file();
    st.exercise.task = WireModel{};
    st.exercise.task_name.clear();
    return false;
  }
  if (!has_edges(st.exercise.task)) {
    st.exercise.task = WireModel{};
    st.exercise.task_name.clear();
    return false;
  }
  return true;
}

}  // namespace wv
