// The directory services of the file screens, and the load screen (f･9).
#include <algorithm>
#include <memory>

#include "core/model_measures.h"
#include "core/screen_layout.h"
#include "core/tones.h"
#include "editor/arc_input.h"
#include "model/model_file.h"
#include "storage/file_rules.h"
#include "storage/file_screens.h"
#include "storage/list_screen.h"
#include "storage/task_name.h"
#include "view/projection.h"

namespace wv {
namespace {

// Created and removed again before every file screen: with no disk, or a
// write-protected one, this raises the run-time error that ends the screen.
const char* const PROBE_FILE = "ﾀﾞﾐｰ.dat";
// Hidden, system and directory entries are found as well as normal files.
constexpr std::uint8_t SEARCH_ATTRIBUTES = 0x16;
// The zoom of a loaded model: this many millimetres fill the frame.
constexpr float FIT_SIZE = 230;

// RETURN in the load list: take the highlighted name, unless the list is
// empty.
void choose_model_to_load(App& app) {
  State& st = app.st;
  const std::string remembered = st.model_name;
  st.model_name = st.files.file_list[index_of(st.files.list_sel)];
  if (st.model_name.empty()) {
    st.model_name = remembered;
  } else {
    st.files.list_done = 1;
    st.files.list_cancel = 0;
  }
  sound(app.sys, SCREEN_TONE);
}

// Replace the model by the chosen file, or empty it for the blank model.
// The file is read into a model of its own first: a file that cannot be
// read leaves the model on screen and its name as they were.
void load_chosen_model(App& app, const std::string& previous_name) {
  State& st = app.st;
  if (st.model_name == BLANK_MODEL_NAME) {
    clear_model(st);
  } else {
    auto loaded = std::make_unique<WireModel>();
    try {
      read_model_file(app.sys.disk, st.model_name, *loaded);
    } catch (const RunError&) {
      st.model_name = previous_name;
      throw;
    }
    st.model = *loaded;
  }
  st.marker_x[4] = st.marker_y[4] = st.marker_z[4] = 0;
  st.marker_x[5] = st.marker_y[5] = st.marker_z[5] = 0;
  // The drawing editor gives up its start point and any arc being entered.
  st.editor.cursor_phase = 0;
  st.editor.arc_mode = 0;
  reset_arc_input(st);
}

void fit_zoom(State& st) {
  compute_extent(st);
  if (st.extent.largest == 0) st.extent.largest = FIT_SIZE;
  st.view.zoom = std::clamp(FIT_SIZE / st.extent.largest, 0.1f, 10.0f);
}

}  // namespace

int find_files(App& app, const std::string& pattern) {
  State& st = app.st;
  for (std::string& name : st.files.dir_names) name.clear();
  DirEntry entry;
  int count = 0;
  int status = app.sys.disk.find_first(pattern, SEARCH_ATTRIBUTES, entry);
  while (status == 0) {
    if ((entry.attribute & ATTR_DIRECTORY) == 0) {
      st.files.dir_names[count++] = entry.name;
      if (count == static_cast<int>(st.files.dir_names.size())) break;
    }
    status = app.sys.disk.find_next(entry);
  }
  return count;
}

void list_model_files(App& app) {
  State& st = app.st;
  Disk& disk = app.sys.disk;
  disk.open_write(PROBE_FILE);
  disk.close_file();
  disk.delete_file(PROBE_FILE);
  // The grid has room for 109 names and the empty end entry; names beyond
  // are not listed.
  const int found = find_files(app, "*.");
  for (std::string& name : st.files.file_list) name.clear();
  // In exercise mode the task is no file of the list, in any spelling of
  // its name: it cannot be loaded as the answer, nor deleted.
  int count = 0;
  for (int i = 0; i < found && count < MAX_LISTED_FILES; ++i)
    if (!is_task_name(st, st.files.dir_names[i]))
      st.files.file_list[++count] = st.files.dir_names[i];
}

int file_exists(App& app, const std::string& name) {
  // Directories are not kept by find_files, so a directory of that name
  // counts as missing.
  if (find_files(app, name) == 0) return 0;
  return same_name(app.st.files.dir_names[0], name) ? 1 : 0;
}

void clear_model(State& st) { st.model = WireModel{}; }

void load_model(App& app) {
  State& st = app.st;
  Platform& sys = app.sys;
  if (st.enabled.load != 1) return;
  open_file_grid_screen(app);
  const std::string previous_name = st.model_name;
  pick_from_list(app, choose_model_to_load);
  if (st.files.list_cancel != 1) {
    load_chosen_model(app, previous_name);
    fit_zoom(st);
  }
  sys.screen.text_window(1, 25);
  sys.screen.clear_text();
  setup_screen(app);
  sys.set_title(st.model_name);
  transform_view(app);
  draw_frame(app);
  compute_extent(st);
}

}  // namespace wv
