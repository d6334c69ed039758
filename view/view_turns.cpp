// Placeholder until this subsystem lands.
#include "view/view_turns.h"

namespace wv {

void front_view_key(App& app) { (void)app;  }
void plan_view_key(App& app) { (void)app;  }
void right_view_key(App& app) { (void)app;  }
void iso_view_key(App& app) { (void)app;  }
void turn_to_view(App& app) { (void)app;  }

}  // namespace wv
