// The model-wide measures every edit and every load recomputes: the
// largest coordinates and the reference centre the picture turns about.
#pragma once

#include "core/state.h"

namespace wv {

// The last model point in use: 2n for n segments, n kept within the
// tables.
int last_model_point(const State& st);
// extent_x/y/z and model_extent from points 1..2n (starting from 0).
void compute_extent(State& st);
// Point 0 = half the per-axis maxima of points 1..2n.
void recompute_centre(State& st);

}  // namespace wv
