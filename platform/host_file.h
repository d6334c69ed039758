// Files named on the host's command line (outside the program's disk):
// the drawings of wireview --export.
#pragma once

#include <string>

namespace wv {

// Write the whole file or nothing: into a fresh file beside it, renamed
// over the name once complete (an existing file of that name is replaced).
// False with a one-line reason.
bool write_host_file(const std::string& path, const std::string& bytes,
                     std::string& error);

}  // namespace wv
