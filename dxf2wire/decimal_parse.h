// Fast parsing of the numbers of DXF value and code lines. The result is
// exactly that of std::from_chars; the common short forms take a quick
// path, everything else goes to from_chars.
#pragma once

#include <string_view>

namespace wv {

// A float written in decimal ("12.5", "-.5", "1.5E+07", "+3"), blanks
// around it allowed; false for anything else, also for values outside the
// float range.
bool parse_float(std::string_view text, float& value);
// A whole number ("  0", " 10", "-5"), blanks around it allowed.
bool parse_int(std::string_view text, int& value);

}  // namespace wv
