#include "shell/startup.h"

#include "core/model_measures.h"
#include "core/screen_layout.h"
#include "core/text_of.h"
#include "exercise/exercise_keys.h"
#include "model/model_file.h"
#include "shell/main_loop.h"
#include "shell/model_path.h"
#include "shell/state_report.h"
#include "shell/switches.h"
#include "shell/task_file.h"
#include "shell/trap_bindings.h"
#include "storage/file_screens.h"
#include "view/projection.h"

namespace wv {
namespace {

const char* const STARTUP_TUNE = "T140 o3 mb E8C8E8G8 F+8D8F+8A8 G4D4 ml <G4";

// The built-in solid in the record layout of a model file: an 80 x 80 x 40
// block on the XY plane with one vertical edge cut off.
// clang-format off
const float DEFAULT_SOLID[] = {
    40, 40, 20, 15,
    0,  80, 40, 40, 80, 40,
    40, 80, 40, 80, 40, 40,
    80, 40, 40, 80, 0,  40,
    80, 0,  40, 0,  0,  40,
    0,  0,  40, 0,  80, 40,
    0,  80, 0,  40, 80, 0,
    40, 80, 0,  80, 40, 0,
    80, 40, 0,  80, 0,  0,
    80, 0,  0,  0,  0,  0,
    0,  0,  0,  0,  80, 0,
    0,  80, 40, 0,  80, 0,
    40, 80, 40, 40, 80, 0,
    80, 40, 40, 80, 40, 0,
    80, 0,  40, 80, 0,  0,
    0,  0,  40, 0,  0,  0,
};
// clang-format on

void report_missing_file(App& app, const std::string& word) {
  app.sys.screen.text_print_line(" " + word +
                                 text_of(app.st, TextId::NO_SUCH_FILE));
  app.sys.screen.text_print_line(
      text_of(app.st, TextId::SHOWING_DEFAULT_SOLID));
  app.sys.wait_key_or_time(5);
}

// The model of the command line: the first word that names an existing
// model file on the disk is read.
// The word holding the task's name (/Q name) and the value of /K n are no
// model files.
void look_up_model_file(App& app, int task_word) {
  State& st = app.st;
  const int check_word = check_level_switch(st).value_word;
  for (int i = 0; i <= MAX_WORD; ++i) {
    const std::string& word = st.cmd_words[i];
    if (word.empty() || word[0] == '/' || word[0] == '-' || i == task_word ||
        i == check_word)
      continue;
    try {
      if (file_exists(app, word) == 1) {
        read_model_file(app.sys.disk, word, st.model);
        st.model_name = word;
        return;
      }
    } catch (const RunError&) {
      // A file that cannot be read, or a disk that fails the look-up, is
      // passed over like a missing file (no error handler runs yet).
      app.sys.disk.abandon_file();
      st.model = WireModel{};
    }
    report_missing_file(app, word);
  }
}

// A model file named through a path: read from there, or reported as a
// missing file would be.
void read_model_path(App& app, const std::string& path) {
  State& st = app.st;
  try {
    read_model_at_path(path, st.model);
    st.model_name = model_name_of_path(path);
    return;
  } catch (const RunError&) {
    st.model = WireModel{};
  }
  report_missing_file(app, path);
}

// /Q name: the task is read aside and the student starts with an empty
// model, as after choosing 白紙. A task that is missing or cannot be read
// gets the message of a missing model file, and the start goes on without
// exercise mode.
bool start_exercise(App& app, const TaskSwitch& task) {
  State& st = app.st;
  if (task.name_word < 0) return false;
  if (read_task(app, task)) {
    app.traps.handler[7] = task_drawing_key;
    st.exercise.check_level = check_level_switch(st).level;
    return true;
  }
  report_missing_file(app, task.name);
  return false;
}

// The task handed out by the host (the class server of --class).
bool start_task_of_host(App& app, const TaskSwitch& task) {
  if (!app.task_source) return false;
  std::string asked;
  if (task.name_word >= 0) {
    asked = typed_word(app.sys.command_tail(), task.name_word);
    // Written on (/QNAME): the name follows the switch letter.
    if (app.st.cmd_words[task.name_word] != task.name) asked = asked.substr(2);
  }
  if (!app.task_source(app, asked)) return false;
  app.traps.handler[7] = task_drawing_key;
  return true;
}

// The start tune, the screen furniture on a fresh pair of pages and the
// zoom growing to the model's size, then its first frame. A run-time error
// comes back here too, to start over with the model as it is.
void restart(App& app) {
  State& st = app.st;
  Platform& sys = app.sys;
  sys.play_tune(STARTUP_TUNE);
  compute_extent(st);
  sys.clear_screen();
  sys.gfx.set_viewport(20, 20, 620, 380);
  st.view.shown_page = st.view.shown_page == 1 ? 0 : 1;
  const int page = index_of(st.view.shown_page);
  sys.gfx.set_pages(page, 1 - page);
  // The viewport is set on the new drawing page as well, which also clears
  // it: after a restart neither page keeps a picture of the abandoned screen.
  sys.gfx.set_viewport(20, 20, 620, 380);
  setup_screen(app);
  sys.set_title(st.model_name);

  float s = 0.1f;
  transform_view(app);
  st.view.click_on = 1;
  do {
    s = s * 1.1f;
    draw_frame_with(app, s, st.view.axes_shown, st.editor.drawing_mode,
                    st.editor.cursor_phase);
  } while (st.view.zoom - 0.1f >= s);
  st.view.click_on = 0;
  transform_view(app);
  draw_frame(app);
}

}  // namespace

void load_default_solid(State& st) {
  WireModel& m = st.model;
  m.model_x[0] = DEFAULT_SOLID[0];
  m.model_y[0] = DEFAULT_SOLID[1];
  m.model_z[0] = DEFAULT_SOLID[2];
  m.segment_count = DEFAULT_SOLID[3];
  const float* p = DEFAULT_SOLID + 4;
  for (int i = 1; i <= 2 * index_of(m.segment_count); ++i, p += 3) {
    m.model_x[i] = p[0];
    m.model_y[i] = p[1];
    m.model_z[i] = p[2];
  }
}

void run_wireview(App& app, const std::string& model_path) {
  State& st = app.st;
  st.title_text = text_of(st, TextId::TITLE);
  bind_trap_handlers(app);
  app.sys.set_state_reporter(
      [&app](JsonWriter& json) { report_state(app.st, json); });
  split_command_line(app.sys.command_tail(), st.cmd_words, MAX_WORD);
  // A save cut off by a crash or a kill leaves its temporary file behind;
  // it never holds a model of its own (the model file gets its name only
  // when complete), so it goes.
  app.sys.disk.remove_stale_temporaries();
  apply_wait_switch(app);
  const TaskSwitch task = task_switch(st);
  if (!start_task_of_host(app, task) && !start_exercise(app, task)) {
    if (model_path.empty())
      look_up_model_file(app, task.name_word);
    else
      read_model_path(app, model_path);
    if (st.model_name.empty()) load_default_solid(st);
  }
  compute_extent(st);
  apply_switches(app);
  while (true) {
    try {
      restart(app);
      main_loop(app);
    } catch (const RunError& error) {
      // Unwinding has left the open file, if any: close it before the next
      // file operation, then show the message and resume at the restart.
      app.sys.disk.abandon_file();
      handle_run_error(app, error.code);
    }
  }
}

}  // namespace wv
