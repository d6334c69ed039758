// Start-up and restart of wireview.
#pragma once

#include "core/state.h"

namespace wv {

// The built-in default solid into the model.
void load_default_solid(State& st);
// The whole run: start-up, restart after run-time errors, main loop.
void run_wireview(App& app);

}  // namespace wv
