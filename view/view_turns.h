// Animated turns to the four standard views (f･3..f･6).
#pragma once

#include "shell/state.h"

namespace wv {

void front_view_key(App& app);  // f･3
void plan_view_key(App& app);   // f･4
void right_view_key(App& app);  // f･5
void iso_view_key(App& app);    // f･6
// Turn yaw and pitch to target_yaw/target_pitch, 5 degrees a frame.
void turn_to_view(App& app);

}  // namespace wv
