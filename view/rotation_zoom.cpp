// Placeholder until this subsystem lands.
#include "view/rotation_zoom.h"

namespace wv {

void step_yaw_right(App& app) { (void)app;  }
void step_yaw_left(App& app) { (void)app;  }
void step_pitch_up(App& app) { (void)app;  }
void step_pitch_down(App& app) { (void)app;  }
void cursor_up_key(App& app) { (void)app;  }
void cursor_left_key(App& app) { (void)app;  }
void cursor_right_key(App& app) { (void)app;  }
void cursor_down_key(App& app) { (void)app;  }
void zoom_in_key(App& app) { (void)app;  }
void zoom_out_key(App& app) { (void)app;  }
void toggle_axes(App& app) { (void)app;  }

}  // namespace wv
