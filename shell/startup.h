// Start-up and restart of wireview.
#pragma once

#include <string>

#include "core/state.h"

namespace wv {

// The built-in default solid into the model.
void load_default_solid(State& st);
// The whole run: start-up, restart after run-time errors, main loop.
// model_path: a model file named through a path (shell/model_path.h), read
// in place of the look-up of the command line's words on the disk.
void run_wireview(App& app, const std::string& model_path = {});

}  // namespace wv
