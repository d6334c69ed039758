// Placeholder until this subsystem lands.
#include "storage/file_screens.h"

namespace wv {

void delete_model_files(App& app) { (void)app;  }

}  // namespace wv
