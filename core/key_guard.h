// The procedures every handler uses around its work: the key traps of the
// function and cursor keys switched off and on, the keyboard flushed, the
// SHIFT state asked.
#pragma once

#include "core/state.h"

namespace wv {

void disable_keys(App& app, int first, int last);
void enable_keys(App& app, int first, int last);
void flush_keyboard(App& app);
int shift_held(App& app);

}  // namespace wv
