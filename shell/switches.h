// The command-line switches /W /U /S /O /V /T /D /F /R.
#pragma once

#include <string>

#include "core/state.h"

namespace wv {

// Longest leading decimal number of text (0 when none).
float switch_value(const std::string& text);
// /W (before the model is read); calibrates when the result is 0.
void apply_wait_switch(App& app);
// /U /S /O /V /T /D /F /R in this order (after compute_extent).
void apply_switches(App& app);

}  // namespace wv
