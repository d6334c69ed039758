// Placeholder until this subsystem lands.
#include "shell/switches.h"

namespace wv {

float switch_value(const std::string& text) { (void)text; return 0; }
void apply_wait_switch(App& app) { (void)app;  }
void apply_switches(App& app) { (void)app;  }

}  // namespace wv
