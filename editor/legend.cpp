// Placeholder until this subsystem lands.
#include "editor/legend.h"

namespace wv {

void show_drawing_legend(App& app, int mode) { (void)app; (void)mode;  }
void show_cursor_readout(App& app, int mode) { (void)app; (void)mode;  }

}  // namespace wv
