// Drawing mode on and off, the 3D cursor and its return to the origin.
#pragma once

#include "core/state.h"

namespace wv {

void toggle_drawing_mode(App& app);  // f･8 (with SHIFT: guide lines)
void step_cursor_x(App& app);
void step_cursor_y(App& app);
void step_cursor_z(App& app);
void cursor_to_origin(App& app);  // O

}  // namespace wv
