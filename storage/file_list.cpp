// Placeholder until this subsystem lands.
#include "storage/file_screens.h"

namespace wv {

int find_files(App& app, const std::string& pattern) { (void)app; (void)pattern; return 0; }
void list_model_files(App& app) { (void)app;  }
int file_exists(App& app, const std::string& name) { (void)app; (void)name; return 0; }
void load_model(App& app) { (void)app;  }
void clear_model(State& st) { (void)st;  }

}  // namespace wv
