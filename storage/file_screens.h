// The file screens: load (f･9), save (f10), delete (SHIFT+f10), the
// directory services they share, and the error handler.
#pragma once

#include <string>

#include "core/state.h"

namespace wv {

int find_files(App& app, const std::string& pattern);
void list_model_files(App& app);
int file_exists(App& app, const std::string& name);
void load_model(App& app);  // f･9
void save_model(App& app);  // f10
// The name entry of the save screen: leaves the accepted name in
// model_name with save_cancelled = 0, or save_cancelled = 1 after ESC.
void enter_model_name(App& app);
void delete_model_files(App& app);  // SHIFT+f10
void clear_model(State& st);
// Shows the message of a run-time error where one is defined; the caller
// then resumes at the restart point.
void handle_run_error(App& app, int error_code);

}  // namespace wv
