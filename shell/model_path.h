// A model file named on the host's command line through a path
// (/tmp/ﾊｺ, ./ﾊｺ, models/ﾊｺ): read from that path instead of being looked
// up as a name on the disk or taken for a switch. The current directory
// stays the disk.
#pragma once

#include <string>

#include "model/wire_model.h"

namespace wv {

// Whether an argument is written as a path: a "/" after its first
// character, or a start with "./" or "../". A switch such as /T or
// /DEMO.DAT has no "/" after its first character.
bool is_path_form(const std::string& arg);
// A path-form argument that names an existing regular file (or a link to
// one).
bool names_model_file(const std::string& arg);
// The name the program shows for the model of a path: its last part.
std::string model_name_of_path(const std::string& path);
// Read the model file at path; RunError as reading from the disk.
void read_model_at_path(const std::string& path, WireModel& model);

}  // namespace wv
