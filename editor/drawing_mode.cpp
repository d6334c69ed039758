// Placeholder until this subsystem lands.
#include "editor/drawing_mode.h"

namespace wv {

void toggle_drawing_mode(App& app) { (void)app;  }
void step_cursor_x(App& app) { (void)app;  }
void step_cursor_y(App& app) { (void)app;  }
void step_cursor_z(App& app) { (void)app;  }
void cursor_to_origin(App& app) { (void)app;  }

}  // namespace wv
