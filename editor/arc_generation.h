// Turning the two arc legs into n segments of a quarter circle.
#pragma once

#include "shell/state.h"

namespace wv {

void add_arc(App& app, int n);

}  // namespace wv
