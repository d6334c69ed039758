// The main loop, the dispatch of polled keys, the spin and quitting.
#pragma once

#include "core/state.h"

namespace wv {

[[noreturn]] void main_loop(App& app);
void dispatch_key(App& app);
void space_key(App& app);
void esc_key(App& app);
[[noreturn]] void quit_program(App& app);

}  // namespace wv
