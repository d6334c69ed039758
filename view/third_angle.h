// The third-angle projection display (f･7).
#pragma once

#include <string>

#include "core/state.h"
#include "view/third_angle_layout.h"

namespace wv {

void third_angle_key(App& app);  // f･7
// The same display of another model, which stands in the model's place,
// under the given name, until ESC (exercise mode: the task's drawing,
// whatever the model holds).
void third_angle_of(App& app, WireModel& shown, const std::string& name);

// The sizing steps of the display, on the state alone.
struct ThirdAnglePlan {
  bool ok = false;         // false: model_extent is 0, nothing to lay out
  bool prescaled = false;  // the model holds the scaled copy, saved_x.. it
  ThirdAngleLayout layout;
};

// compute_extent, the display's zoom (into st.view.zoom) and the layout. When
// needs_prescaling says so, the model is kept in saved_x, saved_y, saved_z
// and replaced by its copy in whole window units, and everything is sized
// anew from it. When the plan is not ok the model is as it was.
ThirdAnglePlan plan_third_angle(State& st, float free_bytes);
// Put back the model kept by a pre-scaling and measure it again.
void restore_prescaled_model(State& st);

}  // namespace wv
