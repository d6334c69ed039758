// Animated turns to the four standard views (f･3..f･6).
#pragma once

#include "core/state.h"

namespace wv {

void front_view_key(App& app);  // f･3
void plan_view_key(App& app);   // f･4
void right_view_key(App& app);  // f･5
void iso_view_key(App& app);    // f･6
// Turn yaw and pitch to target_yaw/target_pitch, 5 degrees a frame (at
// once with SHIFT held or while instant_turn is 1).
void turn_to_view(App& app);
// One step of a turn: the angle moved by step towards the target, not
// beyond it.
float angle_towards(float angle, float target, float step);

}  // namespace wv
