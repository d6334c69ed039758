// Start-up and restart of wireview, and the model-wide measures.
#pragma once

#include "shell/state.h"

namespace wv {

// extent_x/y/z and model_extent from points 1..2n (starting from 0).
void compute_extent(State& st);
// Point 0 = half the per-axis maxima of points 1..2n.
void recompute_centre(State& st);
// The built-in default solid into the model.
void load_default_solid(State& st);
// The whole run: start-up, restart after run-time errors, main loop.
void run_wireview(App& app);

}  // namespace wv
