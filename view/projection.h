// Projection and frame drawing, and the small procedures every handler
// uses around a redraw.
#pragma once

#include <array>
#include <string>

#include "core/key_guard.h"
#include "core/state.h"

namespace wv {

// The rotation of the model by the view angles: the page's x and y and the
// depth of a model point in the current view.
struct ViewRotation {
  explicit ViewRotation(const State& st);
  void apply(float x, float y, float z, float& vx, float& vy, float& vz) const {
    const float x1 = x * ct - z * sn;
    const float z1 = x * sn + z * ct;
    vx = x1;
    vy = y * cp - z1 * sp;
    vz = y * sp + z1 * cp;
  }
  float ct, sn, cp, sp;
};

// Rotate model points 0..2n and markers 0..8 by yaw and pitch (markers 6..8
// are first set to the guide corners), then run the frame delay.
void transform_view(App& app);
// Draw one frame at app.st.view.zoom on the hidden page and show it.
void draw_frame(App& app);
// The same with an explicit scale (zoom-in and quit animations) and the
// axes/drawing-mode/phase flags given (add_arc draws without them).
void draw_frame_with(App& app, float scale, float axes_shown,
                     float drawing_mode, float cursor_phase);
// Show the drawing page and count it as a frame, as draw_frame ends.
void flip_pages(App& app);
// Empty counting loop of max(1, ceil(count)) passes.
void busy_wait(App& app, float count);
// count = loop passes in one second - reference, at least 0.
void calibrate_wait(float& count, float reference);
// Split the command tail into upper-cased words 0..last.
void split_command_line(const std::string& tail,
                        std::array<std::string, MAX_WORD + 1>& words, int last);

}  // namespace wv
