// Placeholder until this subsystem lands.
#include "shell/screen_layout.h"

namespace wv {

void setup_screen(App& app) { (void)app;  }
void draw_menu(App& app) { (void)app;  }
void view_label_rule(App& app) { (void)app;  }

}  // namespace wv
