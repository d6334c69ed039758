// The text of SVG documents: numbers in their shortest form and XML
// escapes. The sheet's writer and the class server's coloured views use
// them alike.
#pragma once

#include <string>

namespace wv {

// v with three decimals at most, trailing zeros dropped ("12.5", "0").
std::string svg_number(double v);
// s with &, <, > and " escaped and the control characters XML 1.0 does
// not allow left out.
std::string xml_escaped(const std::string& s);

}  // namespace wv
