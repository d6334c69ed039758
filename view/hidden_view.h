// The model in the view the state is turned to, with the edges the solid
// hides dashed (--hidden-lines): 4 pixels on, 2 off.
#pragma once

#include "core/state.h"

namespace wv {

inline constexpr int DASH_ON_PIXELS = 4, DASH_OFF_PIXELS = 2;

// The world window set on the graphics page.
struct Window {
  float left = 0, bottom = 0, right = 0, top = 0;
};

// Draws the model's edges in the window set; false, drawing nothing, when
// no faces are found (the edges are then drawn as always).
bool draw_model_hidden_dashed(App& app, const Window& window);

}  // namespace wv
