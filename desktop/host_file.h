// Files named on the host's command line (outside the program's disk):
// the drawings of wireview --export.
#pragma once

#include <string>

namespace wv {

// Write the whole file or nothing: into a fresh file of a short name beside
// it, renamed over the name once complete. An existing file is replaced
// only when it is a regular file (or a link to one, which then points to
// the new file) that may be written; it keeps its mode. Anything else (a
// device, a FIFO, a directory, a loop of links) is refused and left as it
// is. False with a one-line reason.
bool write_host_file(const std::string& path, const std::string& bytes,
                     std::string& error);

// Whether two destination names are one file: the same existing file
// (through links or other spellings), or the same path once spelled out.
bool same_host_file(const std::string& a, const std::string& b);

}  // namespace wv
