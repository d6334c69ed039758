// The program state for the state dump, under the names the code uses.
#pragma once

#include "core/state.h"
#include "platform/recording/json_writer.h"

namespace wv {

void report_state(const State& st, JsonWriter& json);

}  // namespace wv
