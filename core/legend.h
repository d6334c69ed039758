// The drawing editor's key legend and coordinate read-out.
#pragma once

#include "core/state.h"

namespace wv {

// 0 clears, 1 start-point legend, 2 end-point legend.
void show_drawing_legend(App& app, int mode);
// 1 shows the read-out, anything else clears it.
void show_cursor_readout(App& app, int mode);

}  // namespace wv
