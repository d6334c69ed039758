// Placeholder until this subsystem lands.
#include "storage/file_screens.h"

namespace wv {

void handle_run_error(App& app, int error_code) { (void)app; (void)error_code;  }

}  // namespace wv
