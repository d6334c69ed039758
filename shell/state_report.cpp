#include "shell/state_report.h"

#include <algorithm>
#include <vector>

#include "core/model_measures.h"

namespace wv {
namespace {

// A flag as the dump has always printed it: 0 or 1.
float flag(bool on) { return on ? 1.0f : 0.0f; }

}  // namespace

void report_state(const State& st, JsonWriter& j) {
  const struct {
    const char* name;
    float value;
  } scalars[] = {
      {"yaw", st.view.yaw},
      {"pitch", st.view.pitch},
      {"spin_step", st.view.spin_step},
      {"zoom", st.view.zoom},
      {"model_extent", st.extent.largest},
      {"extent_x", st.extent.x},
      {"extent_y", st.extent.y},
      {"extent_z", st.extent.z},
      {"shown_page", st.view.shown_page},
      {"wait_count", st.view.wait_count},
      {"spin_direction", st.view.spin_direction},
      {"click_on", flag(st.view.click_on)},
      {"instant_turn", flag(st.view.instant_turn)},
      {"first_angle", flag(st.view.first_angle)},
      {"target_yaw", st.view.target_yaw},
      {"target_pitch", st.view.target_pitch},
      {"drawing_mode", flag(st.editor.drawing_mode)},
      {"cursor_phase", st.editor.cursor_phase},
      {"axes_shown", flag(st.view.axes_shown)},
      {"guides_shown", flag(st.editor.guides_shown)},
      {"arc_mode", flag(st.editor.arc_mode)},
      {"arc_stage", st.arc.stage},
      {"first_axis", st.arc.first_axis},
      {"second_axis", st.arc.second_axis},
      {"locked_axis", st.arc.locked_axis},
      {"first_leg", st.arc.first_leg},
      {"second_leg", st.arc.second_leg},
      {"move_sign", st.editor.move_sign},
      {"grid_unit", st.editor.grid_unit},
      {"work_size", st.editor.work_size},
      {"enable_zoom_in", flag(st.enabled.zoom_in)},
      {"enable_zoom_out", flag(st.enabled.zoom_out)},
      {"enable_front", flag(st.enabled.front)},
      {"enable_plan", flag(st.enabled.plan)},
      {"enable_right", flag(st.enabled.right)},
      {"enable_iso", flag(st.enabled.iso)},
      {"enable_third_angle", flag(st.enabled.third_angle)},
      {"enable_drawing", flag(st.enabled.drawing)},
      {"enable_load", flag(st.enabled.load)},
      {"enable_save", flag(st.enabled.save)},
      {"enable_delete", flag(st.enabled.deletion)},
      {"enable_guides", flag(st.enabled.guides)},
      {"arcs_enabled", flag(st.enabled.arcs)},
      {"segment_count", st.model.segment_count},
      {"labelled_yaw", st.view.labelled_yaw},
      {"labelled_pitch", st.view.labelled_pitch},
      {"list_end", st.files.list_end},
      {"list_sel", st.files.list_sel},
      {"list_done", flag(st.files.list_done)},
      {"list_cancel", flag(st.files.list_cancel)},
      {"list_again", flag(st.files.list_again)},
      {"key_sel", st.files.key_sel},
      {"save_cancelled", flag(st.files.save_cancelled)},
      {"check_matched", st.exercise.matched},
      {"check_missing", st.exercise.missing},
      {"check_extra", st.exercise.extra},
      {"check_level", st.exercise.check_level},
  };
  for (const auto& s : scalars) j.number(s.name, s.value);
  j.number("key_code", st.key.code);
  j.number("error_code", st.files.error_code);
  j.string("model_name", st.model_name);
  j.string("title_text", st.title_text);
  j.string("lang", lang_code(st.lang));
  j.string("task_name", st.exercise.task_name);

  const int last = last_model_point(st);
  std::vector<float> xs(st.model.model_x.begin(),
                        st.model.model_x.begin() + last + 1);
  std::vector<float> ys(st.model.model_y.begin(),
                        st.model.model_y.begin() + last + 1);
  std::vector<float> zs(st.model.model_z.begin(),
                        st.model.model_z.begin() + last + 1);
  j.raw("points", JsonWriter::triples(xs, ys, zs));
  j.raw("markers",
        JsonWriter::triples(
            std::vector<float>(st.marker_x.begin(), st.marker_x.end()),
            std::vector<float>(st.marker_y.begin(), st.marker_y.end()),
            std::vector<float>(st.marker_z.begin(), st.marker_z.end())));
  std::string files = "[";
  for (int i = 1; i <= MAX_FILE_ENTRY + 1 && !st.files.file_list[i].empty();
       ++i) {
    if (i > 1) files += ", ";
    files += JsonWriter::quote(st.files.file_list[i]);
  }
  j.raw("file_list", files + "]");
}

}  // namespace wv
