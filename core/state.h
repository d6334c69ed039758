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

// The view: the angles and the spin, the zoom, the pages, the frame delay
// and the clicks of the frames.
struct ViewState {
  float yaw = 45;
  float pitch = 35;
  float spin_step = 5;
  float spin_direction = 0;
  float zoom = 1;
  float shown_page = 1;
  float wait_count = 0;
  bool click_on = false;
  bool instant_turn = false;
  bool axes_shown = false;
  // The third-angle display (f･7) and the drawings are in first-angle
  // arrangement (SHIFT+P there, --projection=first).
  bool first_angle = false;
  float target_yaw = 0, target_pitch = 0;
  // The angles the view label was last drawn for.
  float labelled_yaw = 0, labelled_pitch = 0;
};

// The largest coordinates of the model, per axis and over all three.
struct ModelExtent {
  float largest = 0;
  float x = 0, y = 0, z = 0;
};

// The drawing editor and its 3D cursor.
struct EditorState {
  bool drawing_mode = false;
  float cursor_phase = 0;
  bool guides_shown = false;
  bool arc_mode = false;
  float move_sign = 1;
  float grid_unit = 20;
  float work_size = 100;
};

// The arc input: its stage, the axes of the two legs and the axis that is
// locked, and the lengths of the legs.
struct ArcLegs {
  float stage = 0;
  float first_axis = 0, second_axis = 0, locked_axis = 0;
  float first_leg = 0, second_leg = 0;
};

// The keys and editor parts the switches of the command line leave on.
struct Switches {
  bool zoom_in = true, zoom_out = true, front = true, plan = true, right = true,
       iso = true, third_angle = true, drawing = true, load = true, save = true,
       deletion = true, guides = true, arcs = true;
};

// Exercise mode (/Q): the task is loaded beside the student's model and
// never shown in the main views; the counts of the last check (K) are -1
// before the first one.
struct ExerciseState {
  std::string task_name;  // "" outside exercise mode
  WireModel task;
  float matched = -1, missing = -1, extra = -1;
  // What K shows (/K n): 0 nothing, 1 the counts, 2 the counts and the
  // views that differ, 3 the counts and the edges in colour.
  float check_level = 3;
};

// The key the main loop polled, as text and as its code.
struct PolledKey {
  std::string text;
  int code = 0;
};

// The file screens: the names found, the list and its highlight, the
// keyboard of the name entry, and the last run-time error.
struct FileScreens {
  std::array<std::string, MAX_FILE_ENTRY + 1> dir_names{};
  std::array<std::string, MAX_FILE_ENTRY + 2> file_list{};
  std::array<std::string, MAX_FILE_ENTRY + 1> key_caps{};
  float list_end = 0, list_sel = 0;
  bool list_done = false, list_cancel = false, list_again = false;
  float key_sel = 0;
  bool save_cancelled = false;
  int error_code = 0;
};

struct State {
  WireModel model;
  PointTable view_x{}, view_y{}, view_z{};
  MarkerTable marker_x{0, AXIS_LENGTH, 0, 0, 0, 0, 0, 0, 0};
  MarkerTable marker_y{0, 0, AXIS_LENGTH, 0, 0, 0, 0, 0, 0};
  MarkerTable marker_z{0, 0, 0, AXIS_LENGTH, 0, 0, 0, 0, 0};
  MarkerTable marker_view_x{}, marker_view_y{}, marker_view_z{};
  PointTable saved_x{}, saved_y{}, saved_z{};

  std::array<std::string, MAX_WORD + 1> cmd_words{};

  ViewState view;
  ModelExtent extent;

  // Names and texts.
  std::string model_name;
  std::string title_text;
  // The language of the screens (--lang; the page's choice).
  Lang lang = Lang::JA;

  EditorState editor;
  ArcLegs arc;
  Switches enabled;
  ExerciseState exercise;
  PolledKey key;
  FileScreens files;
};

// What every operation is handed: the service layer and the state.
struct App;

// What exercise mode tells a listener of the program's host (the page with
// a class server): a K the student pressed, or a hand-in (H).
enum class ExerciseReport { check, hand_in };
using ExerciseListener = std::function<void(App&, ExerciseReport)>;
// A host that hands the task of exercise mode out itself (the class server
// of --class): it reads the task into st.exercise.task, names it in
// st.exercise.task_name and sets st.exercise.check_level, or gives false for
// none. asked: the name of /Q as typed, "" without /Q.
using TaskSource = std::function<bool(App&, const std::string& asked)>;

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
  // Asked for the task before the command line's /Q is looked up on the
  // disk; none but with --class.
  TaskSource task_source;
  explicit App(Platform& platform) : sys(platform) {}
};

// A float used as a table index: rounded to the nearest integer.
inline int index_of(float v) {
  return static_cast<int>(v < 0 ? v - 0.5f : v + 0.5f);
}

}  // namespace wv
