// The third-angle projection display (f･7).
#pragma once

#include "shell/state.h"

namespace wv {

void third_angle_key(App& app);  // f･7

}  // namespace wv
