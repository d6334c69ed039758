// The console's keyboard line (dxf2wire): a prompt, then the whole typed
// line.
#pragma once

#include <optional>
#include <string>

namespace wv {

// Print prompt, read one line from standard input up to RETURN (blanks
// kept, the line end dropped). When the input is not typed at a terminal
// the line is echoed, so the dialogue reads the same in a log. Nothing at
// the end of the input gives no line.
std::optional<std::string> input_line(const std::string& prompt);

}  // namespace wv
