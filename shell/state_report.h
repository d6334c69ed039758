// The program state for the state dump, under the names the code uses.
#pragma once

#include "platform/json_writer.h"
#include "shell/state.h"

namespace wv {

void report_state(const State& st, JsonWriter& json);

}  // namespace wv
