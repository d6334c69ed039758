#include "view/projection.h"

#include <algorithm>
#include <cmath>

#include "core/model_measures.h"
#include "core/tones.h"
#include "view/hidden_view.h"

namespace wv {

ViewRotation::ViewRotation(const State& st) {
  const float theta = st.view.yaw * PI / 180;
  const float phi = st.view.pitch * PI / 180;
  ct = std::cos(theta);
  sn = std::sin(theta);
  cp = std::cos(phi);
  sp = std::sin(phi);
}

void transform_view(App& app) {
  State& st = app.st;
  const ViewRotation rotation(st);
  auto rotate = [&](float x, float y, float z, float& vx, float& vy,
                    float& vz) { rotation.apply(x, y, z, vx, vy, vz); };
  // Point 0, the reference centre, is always transformed.
  const int last = last_model_point(st);
  const WireModel& m = st.model;
  for (int i = 0; i <= last; ++i)
    rotate(m.model_x[i], m.model_y[i], m.model_z[i], st.view_x[i], st.view_y[i],
           st.view_z[i]);

  // Guide corners: from the origin along x, then y, then z to the cursor.
  const int k = st.editor.cursor_phase == 0 ? 4 : 5;
  st.marker_x[6] = st.marker_x[k];
  st.marker_y[6] = st.marker_y[0];
  st.marker_z[6] = st.marker_z[0];
  st.marker_x[7] = st.marker_x[k];
  st.marker_y[7] = st.marker_y[k];
  st.marker_z[7] = st.marker_z[0];
  st.marker_x[8] = st.marker_x[k];
  st.marker_y[8] = st.marker_y[k];
  st.marker_z[8] = st.marker_z[k];
  for (int i = 0; i <= 8; ++i)
    rotate(st.marker_x[i], st.marker_y[i], st.marker_z[i], st.marker_view_x[i],
           st.marker_view_y[i], st.marker_view_z[i]);

  busy_wait(app, st.view.wait_count);
}

void draw_frame(App& app) {
  const State& st = app.st;
  draw_frame_with(app, st.view.zoom, st.view.axes_shown, st.editor.drawing_mode,
                  st.editor.cursor_phase);
}

void draw_frame_with(App& app, float scale, float axes_shown,
                     float drawing_mode, float cursor_phase) {
  State& st = app.st;
  Graphics& g = app.sys.gfx;
  const float s = scale;

  if (st.view.shown_page == 1)
    g.set_pages(0, 1);
  else
    g.set_pages(1, 0);
  g.clear_graphics();

  const float cx = st.view_x[0], cy = st.view_y[0];
  g.set_window(cx - 320 / s, cy - 200 / s, cx + 320 / s, cy + 200 / s);

  const auto& mx = st.marker_view_x;
  const auto& my = st.marker_view_y;
  if (axes_shown == 1) {
    for (int axis = 1; axis <= 3; ++axis)
      g.draw_line(mx[0], my[0], mx[axis], my[axis], GREEN);
  }

  const int last = last_model_point(st);
  if (!app.hidden_lines ||
      !draw_model_hidden_dashed(
          app, {cx - 320 / s, cy - 200 / s, cx + 320 / s, cy + 200 / s}))
    for (int i = 1; i < last; i += 2)
      g.draw_line(st.view_x[i], st.view_y[i], st.view_x[i + 1],
                  st.view_y[i + 1], WHITE);

  if (drawing_mode == 1) {
    if (st.editor.guides_shown == 1) {
      g.draw_line(mx[0], my[0], mx[6], my[6], CYAN);
      g.draw_line(mx[6], my[6], mx[7], my[7], RED);
      g.draw_line(mx[7], my[7], mx[8], my[8], MAGENTA);
    }
    const float r = 5 / s;
    if (cursor_phase == 0) {
      g.draw_circle(mx[4], my[4], r, YELLOW);
      g.paint(mx[4], my[4], RED, YELLOW);
    } else if (cursor_phase == 1) {
      g.draw_circle(mx[5], my[5], r, YELLOW);
      g.paint(mx[5], my[5], RED, YELLOW);
      g.draw_circle(mx[4], my[4], r, YELLOW);
      g.paint(mx[4], my[4], MAGENTA, YELLOW);
      g.draw_line(mx[4], my[4], mx[5], my[5], YELLOW);
    }
  }

  if (st.view.click_on == 1)
    app.sys.tone(std::round(FRAME_CLICK_PITCH / s), FRAME_CLICK_TICKS);

  flip_pages(app);
}

void flip_pages(App& app) {
  State& st = app.st;
  if (st.view.shown_page == 1) {
    app.sys.gfx.set_pages(1, 0);
    st.view.shown_page = 0;
  } else {
    app.sys.gfx.set_pages(0, 1);
    st.view.shown_page = 1;
  }
  app.sys.frame_shown();
}

void busy_wait(App& app, float count) { app.sys.frame_delay(count); }

// The delay loop of the PC-98 was calibrated by counting its passes in one
// second. Here the passes are timed waits of a fixed unit, so the count is
// the nominal number that gives the reference pace on every host, and no
// second is spent measuring it.
void calibrate_wait(float& count, float reference) {
  count = NOMINAL_LOOP_PASSES;
  count = count > reference ? count - reference : 0;
}

void split_command_line(const std::string& tail,
                        std::array<std::string, MAX_WORD + 1>& words,
                        int last) {
  for (auto& w : words) w.clear();
  // Leading blanks, single-byte and double-byte (U+3000), are removed.
  static const std::string WIDE_BLANK = "\xE3\x80\x80";
  std::size_t first = 0;
  while (true) {
    if (first < tail.size() && tail[first] == ' ')
      ++first;
    else if (tail.compare(first, WIDE_BLANK.size(), WIDE_BLANK) == 0)
      first += WIDE_BLANK.size();
    else
      break;
  }
  // Upper case, and every run of blanks as one blank. All in one pass: a
  // host command line can hold megabytes of blanks, and taking them out one
  // at a time took quadratic time.
  std::string line;
  line.reserve(tail.size() - first);
  for (std::size_t i = first; i < tail.size(); ++i) {
    const char c = tail[i];
    if (c == ' ' && !line.empty() && line.back() == ' ') continue;
    line += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  // Words at the blanks; words after words[last] are dropped.
  std::size_t start = 0;
  for (int k = 0;; ++k) {
    const std::size_t blank = line.find(' ', start);
    words[k] = line.substr(start, blank - start);
    if (blank == std::string::npos || k >= last) return;
    start = blank + 1;
  }
}

}  // namespace wv
