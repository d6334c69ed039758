// Placeholder until this subsystem lands.
#include "editor/arc_input.h"

namespace wv {

void toggle_arc_mode(App& app) { (void)app;  }
void reset_arc_input(State& st) { (void)st;  }
void arc_step(App& app, int axis, float d) { (void)app; (void)axis; (void)d;  }

}  // namespace wv
