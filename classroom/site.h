// The files the server serves: the students' page of --site, read into
// memory at start (no request path is ever looked up on the disk), and
// the pages built into the program (the teacher's grid, the join page).
#pragma once

#include <string>

#include "classroom/api.h"

namespace wv::cls {

// Every regular file under the folder, by its URL path ("/index.html");
// throws std::runtime_error when the folder cannot be read.
Site load_site(const std::string& folder);
// The built-in pages (teacher/, join/), by their URL paths.
const Site& built_in_pages();

}  // namespace wv::cls
