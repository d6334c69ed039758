#include "exercise/exercise_keys.h"

#include "core/print_at.h"
#include "core/screen_layout.h"
#include "core/screen_places.h"
#include "core/text_of.h"
#include "view/projection.h"
#include "view/third_angle.h"

namespace wv {
namespace {

const std::string FULL_ROW(80, ' ');
const char* const CHECK_SUCCESS_TUNE = "T150 o4 mb C8E8G8 o5 C4";
// The check levels of /K: nothing, the counts, the counts and the views
// that differ, the counts and the edges in colour.
constexpr float CHECK_NOTHING = 0, CHECK_WITH_VIEWS = 2, CHECK_EDGES = 3;
// The views that differ stand left of the counts on the bottom row.
constexpr int VIEWS_COLUMN = 2;

// The edges in one colour on the page being drawn, in the view and window
// of the frame on the screen.
void draw_edges(App& app, const std::vector<Edge>& edges, int colour) {
  const State& st = app.st;
  const ViewRotation rotation(st);
  Graphics& g = app.sys.gfx;
  float ax, ay, bx, by, depth;
  for (const Edge& e : edges) {
    rotation.apply(e.a.x, e.a.y, e.a.z, ax, ay, depth);
    rotation.apply(e.b.x, e.b.y, e.b.z, bx, by, depth);
    g.draw_line(ax, ay, bx, by, colour);
  }
}

// The result over the picture that is on the screen: drawn on the shown
// page itself, so the next frame takes it away.
void draw_result(App& app, const EdgeComparison& r) {
  const State& st = app.st;
  Graphics& g = app.sys.gfx;
  const int hidden = g.drawing_page(), shown = g.shown_page();
  g.set_pages(shown, shown);
  const float s = st.view.zoom, cx = st.view_x[0], cy = st.view_y[0];
  g.set_window(cx - 320 / s, cy - 200 / s, cx + 320 / s, cy + 200 / s);
  draw_edges(app, r.matched, WHITE);
  draw_edges(app, r.extra, MAGENTA);
  draw_edges(app, r.missing, RED);
  g.set_pages(hidden, shown);
}

float count_of(const std::vector<Edge>& edges) {
  return static_cast<float>(edges.size());
}

}  // namespace

std::string check_counts_text(const EdgeComparison& r, Lang lang) {
  return text_for(TextId::CHECK_MATCHED_TEXT, lang) +
         std::to_string(r.matched.size()) +
         text_for(TextId::CHECK_MISSING_TEXT, lang) +
         std::to_string(r.missing.size()) +
         text_for(TextId::CHECK_EXTRA_TEXT, lang) +
         std::to_string(r.extra.size());
}

std::string differing_views_text(const std::array<bool, 3>& differ, Lang lang) {
  const TextId names[] = {TextId::CHECK_VIEW_FRONT, TextId::CHECK_VIEW_PLAN,
                          TextId::CHECK_VIEW_RIGHT};
  std::string text;
  for (std::size_t i = 0; i < differ.size(); ++i)
    if (differ[i]) text += text_for(names[i], lang);
  if (text.empty()) return text;
  // No blank after the last name.
  while (text.back() == ' ') text.pop_back();
  return text_for(TextId::CHECK_VIEWS_DIFFER, lang) + text;
}

void task_drawing_key(App& app) {
  third_angle_of(app, app.st.exercise.task, app.st.exercise.task_name);
}

void hand_in_key(App& app) {
  if (app.st.exercise.task_name.empty() || !app.exercise_listener) return;
  app.exercise_listener(app, ExerciseReport::hand_in);
}

void check_key(App& app) {
  State& st = app.st;
  // Outside exercise mode K has no meaning. During a spin the next frame
  // would wipe the result at once, so the key waits for the spin to stop.
  if (st.exercise.task_name.empty() || st.view.spin_direction != 0) return;
  // Every K is reported, at every level.
  if (app.exercise_listener) app.exercise_listener(app, ExerciseReport::check);
  // /K 0: a test whose result the teacher collects; K shows nothing.
  if (st.exercise.check_level == CHECK_NOTHING) return;
  disable_keys(app);
  flush_keyboard(app);

  const EdgeComparison result = compare_models(st.exercise.task, st.model);
  st.exercise.matched = count_of(result.matched);
  st.exercise.missing = count_of(result.missing);
  st.exercise.extra = count_of(result.extra);

  // Only the practice level draws the edges: they show the answer.
  if (st.exercise.check_level == CHECK_EDGES) draw_result(app, result);
  TextScreen& screen = app.sys.screen;
  print_at(screen, BOTTOM_ROW, FIRST_COLUMN, 15, FULL_ROW);
  print_at(screen, BOTTOM_ROW, BAR_HINT_COLUMN, 15,
           check_counts_text(result, st.lang));
  if (st.exercise.check_level == CHECK_WITH_VIEWS) {
    const std::string views = differing_views_text(
        differing_views(st.exercise.task, st.model), st.lang);
    if (!views.empty()) print_at(screen, BOTTOM_ROW, VIEWS_COLUMN, 15, views);
  }
  if (result.all_match()) {
    print_at(screen, LABEL_ROW, LABEL_COLUMN, 14,
             text_of(st, TextId::CHECK_SUCCESS_TEXT));
    app.sys.play_tune(CHECK_SUCCESS_TUNE);
  }

  // Any key returns to the normal picture; the key itself does nothing
  // else.
  while (app.sys.read_key() < 0) {
  }
  transform_view(app);
  draw_frame(app);
  draw_menu(app);
  if (const char* label = view_label(st.view.yaw, st.view.pitch, st.lang))
    print_at(screen, LABEL_ROW, LABEL_COLUMN, 14, label);
  flush_keyboard(app);
  enable_keys(app);
}

}  // namespace wv
