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
// A double written in decimal, as parse_float; a value too small for a
// double reads as 0, one too large is refused.
bool parse_double(std::string_view text, double& value);
// True for a decimal number other than 0 that is too small to be a
// float's normal value (2.1e-314): unused header variables of real
// drawings hold such values.
bool is_tiny_decimal(std::string_view text);
// A whole number ("  0", " 10", "-5"), blanks around it allowed.
bool parse_int(std::string_view text, int& value);

}  // namespace wv
