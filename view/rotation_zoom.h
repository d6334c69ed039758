// Free rotation by 5-degree steps, zoom and the axes.
#pragma once

#include "shell/state.h"

namespace wv {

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
