// The model's segments as the drawing sheet takes them.
#pragma once

#include <vector>

#include "drawing/geometry.h"
#include "model/wire_model.h"

namespace wv {

// Segment k (1..segment_count, limited to MAX_SEGMENTS) from point 2k-1 to
// point 2k.
std::vector<Segment3d> segments_of(const WireModel& model);

}  // namespace wv
