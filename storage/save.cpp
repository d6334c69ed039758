// Placeholder until this subsystem lands.
#include "storage/file_screens.h"

namespace wv {

void save_model(App& app) { (void)app;  }

}  // namespace wv
