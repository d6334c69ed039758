// The state dump names every global of the program under its name in the
// code (docs/key-scripts.md, "Dumps"): the scalars and flags, the file
// screens' loop flags and exercise mode's counts included, as numbers; the
// names and the language as strings; the model's points, the markers and
// the file list as arrays. The list of names below is the dump's contract,
// written from the program's state, not from the report.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <string>

#include "shell/state_report.h"

namespace wv {
namespace {

struct DumpedNumber {
  const char* name;
  float& (*field)(State&);
};

struct DumpedFlag {
  const char* name;
  bool& (*field)(State&);
};

#define WV_NUMBER(path) [](State& s) -> float& { return s.path; }
#define WV_FLAG(path) [](State& s) -> bool& { return s.path; }
const DumpedNumber DUMPED_NUMBERS[] = {
    {"yaw", WV_NUMBER(view.yaw)},
    {"pitch", WV_NUMBER(view.pitch)},
    {"spin_step", WV_NUMBER(view.spin_step)},
    {"zoom", WV_NUMBER(view.zoom)},
    {"model_extent", WV_NUMBER(extent.largest)},
    {"extent_x", WV_NUMBER(extent.x)},
    {"extent_y", WV_NUMBER(extent.y)},
    {"extent_z", WV_NUMBER(extent.z)},
    {"shown_page", WV_NUMBER(view.shown_page)},
    {"wait_count", WV_NUMBER(view.wait_count)},
    {"spin_direction", WV_NUMBER(view.spin_direction)},
    {"target_yaw", WV_NUMBER(view.target_yaw)},
    {"target_pitch", WV_NUMBER(view.target_pitch)},
    {"cursor_phase", WV_NUMBER(editor.cursor_phase)},
    {"arc_stage", WV_NUMBER(arc.stage)},
    {"first_axis", WV_NUMBER(arc.first_axis)},
    {"second_axis", WV_NUMBER(arc.second_axis)},
    {"locked_axis", WV_NUMBER(arc.locked_axis)},
    {"first_leg", WV_NUMBER(arc.first_leg)},
    {"second_leg", WV_NUMBER(arc.second_leg)},
    {"move_sign", WV_NUMBER(editor.move_sign)},
    {"grid_unit", WV_NUMBER(editor.grid_unit)},
    {"work_size", WV_NUMBER(editor.work_size)},
    {"segment_count", WV_NUMBER(model.segment_count)},
    {"labelled_yaw", WV_NUMBER(view.labelled_yaw)},
    {"labelled_pitch", WV_NUMBER(view.labelled_pitch)},
    {"list_end", WV_NUMBER(files.list_end)},
    {"list_sel", WV_NUMBER(files.list_sel)},
    {"key_sel", WV_NUMBER(files.key_sel)},
    {"check_matched", WV_NUMBER(exercise.matched)},
    {"check_missing", WV_NUMBER(exercise.missing)},
    {"check_extra", WV_NUMBER(exercise.extra)},
    {"check_level", WV_NUMBER(exercise.check_level)},
};

// The flags are dumped as numbers too, 0 or 1.
const DumpedFlag DUMPED_FLAGS[] = {
    {"click_on", WV_FLAG(view.click_on)},
    {"instant_turn", WV_FLAG(view.instant_turn)},
    {"first_angle", WV_FLAG(view.first_angle)},
    {"drawing_mode", WV_FLAG(editor.drawing_mode)},
    {"axes_shown", WV_FLAG(view.axes_shown)},
    {"guides_shown", WV_FLAG(editor.guides_shown)},
    {"arc_mode", WV_FLAG(editor.arc_mode)},
    {"enable_zoom_in", WV_FLAG(enabled.zoom_in)},
    {"enable_zoom_out", WV_FLAG(enabled.zoom_out)},
    {"enable_front", WV_FLAG(enabled.front)},
    {"enable_plan", WV_FLAG(enabled.plan)},
    {"enable_right", WV_FLAG(enabled.right)},
    {"enable_iso", WV_FLAG(enabled.iso)},
    {"enable_third_angle", WV_FLAG(enabled.third_angle)},
    {"enable_drawing", WV_FLAG(enabled.drawing)},
    {"enable_load", WV_FLAG(enabled.load)},
    {"enable_save", WV_FLAG(enabled.save)},
    {"enable_delete", WV_FLAG(enabled.deletion)},
    {"enable_guides", WV_FLAG(enabled.guides)},
    {"arcs_enabled", WV_FLAG(enabled.arcs)},
    {"list_done", WV_FLAG(files.list_done)},
    {"list_cancel", WV_FLAG(files.list_cancel)},
    {"list_again", WV_FLAG(files.list_again)},
    {"save_cancelled", WV_FLAG(files.save_cancelled)},
};
#undef WV_NUMBER
#undef WV_FLAG

// The names of the other values, with what the test below gives them.
const char* const OTHER_NAMES[] = {
    "key_code",  "error_code", "model_name", "title_text", "lang",
    "task_name", "points",     "markers",    "file_list",
};

// Every name the dump writes (one a line), with its value's text; a name
// written twice is kept twice.
std::multimap<std::string, std::string> dumped(const std::string& text) {
  static const std::regex ITEM(R"re(\n  "([^"]+)": ([^\n]*?),?(?=\n))re");
  std::multimap<std::string, std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), ITEM);
       it != std::sregex_iterator(); ++it)
    out.emplace((*it)[1].str(), (*it)[2].str());
  return out;
}

TEST(StateReport, EveryGlobalIsDumpedOnceUnderItsName) {
  // Given a state whose every dumped number has a value of its own
  auto st = std::make_unique<State>();
  constexpr float FIRST_VALUE = 2;
  float value = FIRST_VALUE;
  for (const DumpedNumber& n : DUMPED_NUMBERS) n.field(*st) = value++;
  for (const DumpedFlag& f : DUMPED_FLAGS) f.field(*st) = true;
  st->key.code = 301;
  st->files.error_code = 302;
  st->model_name = "MODEL";
  st->title_text = "TITLE";
  st->lang = Lang::EN;
  st->exercise.task_name = "TASK";
  st->files.file_list[1] = "ONE";
  st->files.file_list[2] = "TWO";

  // When it is reported
  JsonWriter json;
  report_state(*st, json);
  const auto items = dumped(json.text());

  // Then each name is there once, with that value, and no other name is
  const std::size_t names = std::size(DUMPED_NUMBERS) +
                            std::size(DUMPED_FLAGS) + std::size(OTHER_NAMES);
  EXPECT_EQ(items.size(), names);
  value = FIRST_VALUE;
  for (const DumpedNumber& n : DUMPED_NUMBERS) {
    ASSERT_EQ(items.count(n.name), 1u) << n.name;
    EXPECT_EQ(items.find(n.name)->second, std::to_string(int(value++)))
        << n.name;
  }
  for (const DumpedFlag& f : DUMPED_FLAGS) {
    ASSERT_EQ(items.count(f.name), 1u) << f.name;
    EXPECT_EQ(items.find(f.name)->second, "1") << f.name;
  }
  const std::map<std::string, std::string> others = {
      {"key_code", "301"},
      {"error_code", "302"},
      {"model_name", "\"MODEL\""},
      {"title_text", "\"TITLE\""},
      {"lang", "\"en\""},
      {"task_name", "\"TASK\""},
      {"file_list", R"(["ONE", "TWO"])"},
  };
  for (const char* name : OTHER_NAMES) {
    ASSERT_EQ(items.count(name), 1u) << name;
    if (others.count(name)) {
      EXPECT_EQ(items.find(name)->second, others.at(name)) << name;
    }
  }
  // The points 0..2 * segment_count and the nine markers, as [x, y, z].
  const std::regex TRIPLE(R"(\[[^\[\]]*\])");
  const auto count_triples = [&](const std::string& array) {
    return std::distance(
        std::sregex_iterator(array.begin(), array.end(), TRIPLE),
        std::sregex_iterator());
  };
  const int segments = int(st->model.segment_count);
  EXPECT_EQ(count_triples(items.find("points")->second), 2 * segments + 1);
  EXPECT_EQ(count_triples(items.find("markers")->second), 9);
}

TEST(StateReport, EachFlagIsDumpedUnderItsOwnName) {
  // One flag set at a time, all others clear: only its name reads 1.
  for (const DumpedFlag& set : DUMPED_FLAGS) {
    auto st = std::make_unique<State>();
    for (const DumpedFlag& f : DUMPED_FLAGS) f.field(*st) = false;
    set.field(*st) = true;
    JsonWriter json;
    report_state(*st, json);
    const auto items = dumped(json.text());
    for (const DumpedFlag& f : DUMPED_FLAGS) {
      ASSERT_EQ(items.count(f.name), 1u) << f.name;
      EXPECT_EQ(items.find(f.name)->second, &f == &set ? "1" : "0")
          << set.name << " set, " << f.name << " read";
    }
  }
}

TEST(StateReport, AFreshStateDumpsItsStartingValues) {
  auto st = std::make_unique<State>();
  JsonWriter json;
  report_state(*st, json);
  const auto items = dumped(json.text());
  const std::map<std::string, std::string> expected = {{"spin_step", "5"},
                                                       {"target_yaw", "0"},
                                                       {"list_done", "0"},
                                                       {"model_name", "\"\""}};
  for (const auto& [name, text] : expected) {
    ASSERT_EQ(items.count(name), 1u) << name;
    EXPECT_EQ(items.find(name)->second, text) << name;
  }
}

}  // namespace
}  // namespace wv
