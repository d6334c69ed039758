// Which handler each trapped key runs: the one place that ties the keys of
// the main screen to the subsystems.
#pragma once

#include "core/state.h"

namespace wv {

// Fills app.traps; setup_screen installs the table.
void bind_trap_handlers(App& app);

}  // namespace wv
