// Placeholder until this subsystem lands.
#include "editor/arc_generation.h"

namespace wv {

void add_arc(App& app, int n) { (void)app; (void)n;  }

}  // namespace wv
