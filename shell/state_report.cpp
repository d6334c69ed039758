#include "shell/state_report.h"

#include <algorithm>
#include <vector>

#include "core/model_measures.h"

namespace wv {

void report_state(const State& st, JsonWriter& j) {
  const struct {
    const char* name;
    float value;
  } scalars[] = {
      {"yaw", st.yaw},
      {"pitch", st.pitch},
      {"spin_step", st.spin_step},
      {"zoom", st.zoom},
      {"model_extent", st.model_extent},
      {"extent_x", st.extent_x},
      {"extent_y", st.extent_y},
      {"extent_z", st.extent_z},
      {"shown_page", st.shown_page},
      {"wait_count", st.wait_count},
      {"spin_direction", st.spin_direction},
      {"click_on", st.click_on},
      {"instant_turn", st.instant_turn},
      {"first_angle", st.first_angle},
      {"target_yaw", st.target_yaw},
      {"target_pitch", st.target_pitch},
      {"drawing_mode", st.drawing_mode},
      {"cursor_phase", st.cursor_phase},
      {"axes_shown", st.axes_shown},
      {"guides_shown", st.guides_shown},
      {"arc_mode", st.arc_mode},
      {"arc_stage", st.arc_stage},
      {"first_axis", st.first_axis},
      {"second_axis", st.second_axis},
      {"locked_axis", st.locked_axis},
      {"first_leg", st.first_leg},
      {"second_leg", st.second_leg},
      {"move_sign", st.move_sign},
      {"grid_unit", st.grid_unit},
      {"work_size", st.work_size},
      {"enable_zoom_in", st.enable_zoom_in},
      {"enable_zoom_out", st.enable_zoom_out},
      {"enable_front", st.enable_front},
      {"enable_plan", st.enable_plan},
      {"enable_right", st.enable_right},
      {"enable_iso", st.enable_iso},
      {"enable_third_angle", st.enable_third_angle},
      {"enable_drawing", st.enable_drawing},
      {"enable_load", st.enable_load},
      {"enable_save", st.enable_save},
      {"enable_delete", st.enable_delete},
      {"enable_guides", st.enable_guides},
      {"arcs_enabled", st.arcs_enabled},
      {"segment_count", st.model.segment_count},
      {"labelled_yaw", st.labelled_yaw},
      {"labelled_pitch", st.labelled_pitch},
      {"list_end", st.list_end},
      {"list_sel", st.list_sel},
      {"list_done", st.list_done},
      {"list_cancel", st.list_cancel},
      {"list_again", st.list_again},
      {"key_sel", st.key_sel},
      {"save_cancelled", st.save_cancelled},
      {"check_matched", st.check_matched},
      {"check_missing", st.check_missing},
      {"check_extra", st.check_extra},
      {"check_level", st.check_level},
  };
  for (const auto& s : scalars) j.number(s.name, s.value);
  j.number("key_code", st.key_code);
  j.number("error_code", st.error_code);
  j.string("model_name", st.model_name);
  j.string("title_text", st.title_text);
  j.string("lang", lang_code(st.lang));
  j.string("task_name", st.task_name);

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
  for (int i = 1; i <= MAX_FILE_ENTRY + 1 && !st.file_list[i].empty(); ++i) {
    if (i > 1) files += ", ";
    files += JsonWriter::quote(st.file_list[i]);
  }
  j.raw("file_list", files + "]");
}

}  // namespace wv
