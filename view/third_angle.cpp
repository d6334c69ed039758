// Placeholder until this subsystem lands.
#include "view/third_angle.h"

namespace wv {

void third_angle_key(App& app) { (void)app;  }

}  // namespace wv
