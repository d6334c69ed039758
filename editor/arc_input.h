// Arc input: R and the arc rules of the axis keys.
#pragma once

#include "shell/state.h"

namespace wv {

void toggle_arc_mode(App& app);  // R
void reset_arc_input(State& st);
// The arc step of an axis key (axis 1 = X, 2 = Y, 3 = Z, d signed step).
void arc_step(App& app, int axis, float d);

}  // namespace wv
