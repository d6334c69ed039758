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

#define WV_FIELD(path) [](State& s) -> float& { return s.path; }
const DumpedNumber DUMPED_NUMBERS[] = {
    {"yaw", WV_FIELD(yaw)},
    {"pitch", WV_FIELD(pitch)},
    {"spin_step", WV_FIELD(spin_step)},
    {"zoom", WV_FIELD(zoom)},
    {"model_extent", WV_FIELD(model_extent)},
    {"extent_x", WV_FIELD(extent_x)},
    {"extent_y", WV_FIELD(extent_y)},
    {"extent_z", WV_FIELD(extent_z)},
    {"shown_page", WV_FIELD(shown_page)},
    {"wait_count", WV_FIELD(wait_count)},
    {"spin_direction", WV_FIELD(spin_direction)},
    {"click_on", WV_FIELD(click_on)},
    {"instant_turn", WV_FIELD(instant_turn)},
    {"first_angle", WV_FIELD(first_angle)},
    {"target_yaw", WV_FIELD(target_yaw)},
    {"target_pitch", WV_FIELD(target_pitch)},
    {"drawing_mode", WV_FIELD(drawing_mode)},
    {"cursor_phase", WV_FIELD(cursor_phase)},
    {"axes_shown", WV_FIELD(axes_shown)},
    {"guides_shown", WV_FIELD(guides_shown)},
    {"arc_mode", WV_FIELD(arc_mode)},
    {"arc_stage", WV_FIELD(arc_stage)},
    {"first_axis", WV_FIELD(first_axis)},
    {"second_axis", WV_FIELD(second_axis)},
    {"locked_axis", WV_FIELD(locked_axis)},
    {"first_leg", WV_FIELD(first_leg)},
    {"second_leg", WV_FIELD(second_leg)},
    {"move_sign", WV_FIELD(move_sign)},
    {"grid_unit", WV_FIELD(grid_unit)},
    {"work_size", WV_FIELD(work_size)},
    {"enable_zoom_in", WV_FIELD(enable_zoom_in)},
    {"enable_zoom_out", WV_FIELD(enable_zoom_out)},
    {"enable_front", WV_FIELD(enable_front)},
    {"enable_plan", WV_FIELD(enable_plan)},
    {"enable_right", WV_FIELD(enable_right)},
    {"enable_iso", WV_FIELD(enable_iso)},
    {"enable_third_angle", WV_FIELD(enable_third_angle)},
    {"enable_drawing", WV_FIELD(enable_drawing)},
    {"enable_load", WV_FIELD(enable_load)},
    {"enable_save", WV_FIELD(enable_save)},
    {"enable_delete", WV_FIELD(enable_delete)},
    {"enable_guides", WV_FIELD(enable_guides)},
    {"arcs_enabled", WV_FIELD(arcs_enabled)},
    {"segment_count", WV_FIELD(model.segment_count)},
    {"labelled_yaw", WV_FIELD(labelled_yaw)},
    {"labelled_pitch", WV_FIELD(labelled_pitch)},
    {"list_end", WV_FIELD(list_end)},
    {"list_sel", WV_FIELD(list_sel)},
    {"list_done", WV_FIELD(list_done)},
    {"list_cancel", WV_FIELD(list_cancel)},
    {"list_again", WV_FIELD(list_again)},
    {"key_sel", WV_FIELD(key_sel)},
    {"save_cancelled", WV_FIELD(save_cancelled)},
    {"check_matched", WV_FIELD(check_matched)},
    {"check_missing", WV_FIELD(check_missing)},
    {"check_extra", WV_FIELD(check_extra)},
    {"check_level", WV_FIELD(check_level)},
};
#undef WV_FIELD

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
  const std::size_t names = std::size(DUMPED_NUMBERS) + std::size(OTHER_NAMES);
  EXPECT_EQ(items.size(), names);
  value = FIRST_VALUE;
  for (const DumpedNumber& n : DUMPED_NUMBERS) {
    ASSERT_EQ(items.count(n.name), 1u) << n.name;
    EXPECT_EQ(items.find(n.name)->second, std::to_string(int(value++)))
        << n.name;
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
