// Free rotation by 5-degree steps, zoom and the axes.
#pragma once

#include "core/state.h"

namespace wv {

constexpr float ZOOM_IN_FACTOR = 1.1f;
constexpr float ZOOM_OUT_FACTOR = 0.9f;
constexpr float ZOOM_UPPER_LIMIT = 10;
constexpr float ZOOM_LOWER_LIMIT = 0.1f;

// One step up or down of an angle in 0..360 - step, wrapping around.
float angle_step_up(float angle, float step);
float angle_step_down(float angle, float step);
// One press of f･1 / f･2: the limit is tested before multiplying, so the
// zoom can end one step beyond it.
float zoom_step_in(float zoom);
float zoom_step_out(float zoom);

void step_yaw_right(App& app);
void step_yaw_left(App& app);
void step_pitch_up(App& app);
void step_pitch_down(App& app);
void cursor_up_key(App& app);     // trap 11
void cursor_left_key(App& app);   // trap 12
void cursor_right_key(App& app);  // trap 13
void cursor_down_key(App& app);   // trap 14
void zoom_in_key(App& app);       // f･1
void zoom_out_key(App& app);      // f･2
void toggle_axes(App& app);

}  // namespace wv
