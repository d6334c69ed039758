// Arc input: R and the arc rules of the axis keys.
#pragma once

#include <array>

#include "core/state.h"

namespace wv {

void toggle_arc_mode(App& app);  // R
// arc_stage, the three axes and the two legs back to 0.
void reset_arc_input(State& st);
// Ends an arc input from outside the editor (loading a model): arc mode
// off, the arc input cleared and no start point fixed.
void end_arc_input(State& st);
// The arc step of an axis key (axis 1 = X, 2 = Y, 3 = Z, d signed step);
// the axis operations run it while a start point is fixed.
void arc_step(App& app, int axis, float d);

enum class ArcStepResult {
  done,       // the step was made or silently refused
  refused,    // no room for the equal leg: the step was taken back
  abandoned,  // a leg came back to length 0: the arc is given up
};

// One arc step on axis k (1..3) by d inside the cube [0, size]: the anchor
// point a stays, the end point e (indexed by axis - 1) and the legs change.
// Does nothing in stage 0 or on the locked axis.
ArcStepResult arc_step_rule(ArcLegs& arc, const std::array<float, 3>& a,
                            std::array<float, 3>& e, int k, float d,
                            float size);

}  // namespace wv
