// Placeholder until this subsystem lands.
#include "editor/line_entry.h"

namespace wv {

void enter_point(App& app) { (void)app;  }
void cut_last_segment(App& app) { (void)app;  }
int find_segment(const WireModel& model, float ax, float ay, float az, float bx, float by, float bz) { (void)model; (void)ax; (void)ay; (void)az; (void)bx; (void)by; (void)bz; return 0; }

}  // namespace wv
