// Shortest round-trip text of floats and strict reading of decimal
// numbers, as std::to_chars and std::from_chars give them with the desktop
// C++ library. Emscripten's C++ library has no floating-point to_chars or
// from_chars; the page build includes this header in every file
// (WV_OWN_FLOAT_CHARS), which then adds the overloads the program uses.
// The functions are plain C++, built on every host so that the unit tests
// compare them with the desktop library.
#pragma once

#include <charconv>

namespace wv {

// to_chars of value (a float when is_float): the shortest digits that read
// back as the same value, the nearest of them when there are several;
// scientific "d.ddde+XX", or (plain) fixed or scientific, whichever is
// shorter (fixed on a tie; a whole number in fixed form has all its digits).
std::to_chars_result shortest_to_chars(char* first, char* last, double value,
                                       bool is_float, bool scientific);
// from_chars of a decimal number: [-]digits[.digits][e[+-]digits], also
// "inf", "infinity" and "nan"; result_out_of_range when it overflows or
// underflows to zero (value then unchanged), invalid_argument when there
// is no number.
std::from_chars_result decimal_from_chars(const char* first, const char* last,
                                          double& value, bool is_float);

}  // namespace wv

#ifdef WV_OWN_FLOAT_CHARS
_LIBCPP_BEGIN_NAMESPACE_STD

inline to_chars_result to_chars(char* first, char* last, float value) {
  return wv::shortest_to_chars(first, last, value, true, false);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return wv::shortest_to_chars(first, last, value, false, false);
}
inline to_chars_result to_chars(char* first, char* last, float value,
                                chars_format format) {
  return wv::shortest_to_chars(first, last, value, true,
                               format == chars_format::scientific);
}
inline to_chars_result to_chars(char* first, char* last, double value,
                                chars_format format) {
  return wv::shortest_to_chars(first, last, value, false,
                               format == chars_format::scientific);
}
inline from_chars_result from_chars(const char* first, const char* last,
                                    float& value,
                                    chars_format = chars_format::general) {
  double read = 0;
  const from_chars_result result =
      wv::decimal_from_chars(first, last, read, true);
  if (result.ec == errc()) value = static_cast<float>(read);
  return result;
}
inline from_chars_result from_chars(const char* first, const char* last,
                                    double& value,
                                    chars_format = chars_format::general) {
  return wv::decimal_from_chars(first, last, value, false);
}

_LIBCPP_END_NAMESPACE_STD
#endif
