// Line entry: RETURN stores or (with SHIFT) erases a segment, BS cuts.
#pragma once

#include "core/state.h"

namespace wv {

void enter_point(App& app);       // RETURN
void cut_last_segment(App& app);  // BS
// First segment k with ends (a, b) or (b, a); 0 when there is none.
int find_segment(const WireModel& model, float ax, float ay, float az, float bx,
                 float by, float bz);

}  // namespace wv
