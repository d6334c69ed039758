// The program's one set of state: the wireframe model, the view, the
// drawing editor, the command-line settings and the fixed tables. Every
// subsystem reads and writes it through the App it is handed.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/trap_table.h"
#include "drawing/sheet.h"
#include "model/wire_model.h"
#include "platform/services/platform.h"
#include "solid/faces_cache.h"
#include "texts/texts.h"

namespace wv {

constexpr int MAX_WORD = 20;
constexpr int MAX_FILE_ENTRY = 111;
constexpr float WAIT_REFERENCE = 3000;
constexpr float PI = 3.14159f;
constexpr float AXIS_LENGTH = 1200;
constexpr float THIRD_ANGLE_LIMIT = 200;
constexpr int ARC_SEGMENTS = 5;

using MarkerTable = std::array<float, 9>;

struct State {
  WireModel model;
  PointTable view_x{}, view_y{}, view_z{};
  MarkerTable marker_x{0, AXIS_LENGTH, 0, 0, 0, 0, 0, 0, 0};
  MarkerTable marker_y{0, 0, AXIS_LENGTH, 0, 0, 0, 0, 0, 0};
  MarkerTable marker_z{0, 0, 0, AXIS_LENGTH, 0, 0, 0, 0, 0};
  MarkerTable marker_view_x{}, marker_view_y{}, marker_view_z{};
  PointTable saved_x{}, saved_y{}, saved_z{};

  std::array<std::string, MAX_WORD + 1> cmd_words{};
  std::array<std::string, MAX_FILE_ENTRY + 1> dir_names{};
  std::array<std::string, MAX_FILE_ENTRY + 2> file_list{};
  std::array<std::string, MAX_FILE_ENTRY + 1> key_caps{};

  // View.
  float yaw = 45;
  float pitch = 35;
  float spin_step = 5;
  float spin_direction = 0;
  float zoom = 1;
  float model_extent = 0;
  float extent_x = 0, extent_y = 0, extent_z = 0;
  float shown_page = 1;
  float wait_count = 0;
  float click_on = 0;
  float instant_turn = 0;
  // 1: the third-angle display (f･7) and the drawings are in first-angle
  // arrangement (SHIFT+P there, --projection=first).
  float first_angle = 0;
  float target_yaw = 0, target_pitch = 0;

  // Names and texts.
  std::string model_name;
  std::string title_text;
  // The language of the screens (--lang; the page's choice).
  Lang lang = Lang::JA;

  // Drawing editor.
  float drawing_mode = 0;
  float cursor_phase = 0;
  float axes_shown = 0;
  float guides_shown = 0;
  float arc_mode = 0;
  float arc_stage = 0;
  float first_axis = 0, second_axis = 0, locked_axis = 0;
  float first_leg = 0, second_leg = 0;
  float move_sign = 1;
  float grid_unit = 20;
  float work_size = 100;

  // Switches of the command line.
  float enable_zoom_in = 1, enable_zoom_out = 1, enable_front = 1,
        enable_plan = 1, enable_right = 1, enable_iso = 1,
        enable_third_angle = 1, enable_drawing = 1, enable_load = 1,
        enable_save = 1, enable_delete = 1, enable_guides = 1, arcs_enabled = 1;

  // Exercise mode (/Q): the task is loaded beside the student's model and
  // never shown in the main views; the counts of the last check (K) are -1
  // before the first one.
  std::string task_name;  // "" outside exercise mode
  WireModel task;
  float check_matched = -1, check_missing = -1, check_extra = -1;
  // What K shows (/K n): 0 nothing, 1 the counts, 2 the counts and the
  // views that differ, 3 the counts and the edges in colour.
  float check_level = 3;

  // Main loop.
  std::string key_text;
  int key_code = 0;
  float labelled_yaw = 0, labelled_pitch = 0;

  // File screens.
  float list_end = 0, list_sel = 0, list_done = 0, list_cancel = 0,
        list_again = 0;
  float key_sel = 0, save_cancelled = 0;
  int error_code = 0;
};

// What every operation is handed: the service layer and the state.
struct App;

// What exercise mode tells a listener of the program's host (the page with
// a class server): a K the student pressed, or a hand-in (H).
enum class ExerciseReport { check, hand_in };
using ExerciseListener = std::function<void(App&, ExerciseReport)>;

struct App {
  Platform& sys;
  State st;
  TrapTable traps;
  // Sheet size, scale, dimensions and grid of the printable drawings
  // (host options); the projection comes from first_angle.
  SheetOptions sheet_choice;
  // Hidden edges dashed in the views of the screen (--hidden-lines), and
  // the faces they are found with.
  bool hidden_lines = false;
  FacesCache faces_cache;
  // Told of every K and H in exercise mode; none on the desktop and
  // headless, where H does nothing.
  ExerciseListener exercise_listener;
  explicit App(Platform& platform) : sys(platform) {}
};

// A float used as a table index: rounded to the nearest integer.
inline int index_of(float v) {
  return static_cast<int>(v < 0 ? v - 0.5f : v + 0.5f);
}

}  // namespace wv
