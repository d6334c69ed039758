// How a line of a DXF file appears in a message.
#pragma once

#include <string>
#include <string_view>

namespace wv {

// The line trimmed, in quotes, control characters as "?", cut after 40
// bytes (not inside a UTF-8 character) with "..." behind.
std::string quoted(std::string_view line);
// The same without the quotes (names of the drawing in the report).
std::string shown(std::string_view line);

}  // namespace wv
