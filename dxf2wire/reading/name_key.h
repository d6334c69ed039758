// Names of a drawing (layers, blocks, linetypes, the file's extension)
// compare without regard to case, as CAD programs do.
#pragma once

#include <string>
#include <string_view>

namespace wv {

// name with its ASCII letters in upper case.
std::string name_key(std::string_view name);

}  // namespace wv
