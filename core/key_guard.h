// The procedures every handler uses around its work: the key traps of the
// function and cursor keys switched off and on, the STOP key's trap, the
// keyboard flushed, the SHIFT state asked.
#pragma once

#include "core/state.h"

namespace wv {

// The keys a handler guards while it works: f･1 to f10 and the four cursor
// keys, numbered from the first to the last.
constexpr KeyNumber FIRST_GUARDED_KEY = KeyNumber::F1;
constexpr KeyNumber LAST_GUARDED_KEY = KeyNumber::DOWN;

void disable_keys(App& app);
void enable_keys(App& app);
void disable_stop_key(App& app);
void enable_stop_key(App& app);
void flush_keyboard(App& app);
int shift_held(App& app);

}  // namespace wv
