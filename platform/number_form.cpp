// The console's number form. The digits are the shortest decimal text that
// reads back as the same float; the layout (sign position, no zero before
// the point, exponent form outside .01 .. 9999999) follows the PC-98 BASIC
// console.
#include "platform/number_form.h"

#include <charconv>
#include <cmath>
#include <string>

namespace wv {
namespace {

// Numbers from 1e7 on and below .01 are written with an exponent.
constexpr int FIRST_EXPONENT_LARGE = 7;
constexpr int LAST_EXPONENT_SMALL = -3;

// The significant digits of the shortest text of |value| that reads back
// as value (to_chars gives the shortest round-trip digits, the nearest of
// them when there are several), trailing zeros dropped, and the decimal
// exponent: value = d[0].d[1..] x 10^exponent. Value is finite, not zero.
int shortest_digits(float value, char (&digits)[16], int& exponent) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, std::fabs(value),
                                    std::chars_format::scientific);
  // text is "d.ddde+XX" or "de+XX".
  const char* p = text;
  int count = 0;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits[count++] = *p;
  }
  ++p;
  const bool negative = *p == '-';
  ++p;
  exponent = 0;
  std::from_chars(p, result.ptr, exponent);
  if (negative) exponent = -exponent;
  while (count > 1 && digits[count - 1] == '0') --count;
  return count;
}

}  // namespace

std::string format_number(float value) {
  // Not finite values cannot come from the console's arithmetic; they are
  // shown as INF / NAN so that they are recognisable, and the model-file
  // reader does not take them back as numbers.
  if (std::isnan(value)) return " NAN ";
  if (std::isinf(value)) return value < 0 ? "-INF " : " INF ";
  if (value == 0) return " 0 ";  // -0 included
  char digits[16];
  int exponent = 0;
  const int count = shortest_digits(value, digits, exponent);
  char out[48];
  int k = 0;
  out[k++] = value < 0 ? '-' : ' ';
  if (exponent >= FIRST_EXPONENT_LARGE || exponent <= LAST_EXPONENT_SMALL) {
    // 1.5E+07, 1E-03: the mantissa, E, the sign and two digits.
    out[k++] = digits[0];
    if (count > 1) {
      out[k++] = '.';
      for (int i = 1; i < count; ++i) out[k++] = digits[i];
    }
    out[k++] = 'E';
    out[k++] = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude >= 100) out[k++] = static_cast<char>('0' + magnitude / 100);
    out[k++] = static_cast<char>('0' + magnitude / 10 % 10);
    out[k++] = static_cast<char>('0' + magnitude % 10);
  } else if (exponent < 0) {
    // No zero before the point: .5, .025
    out[k++] = '.';
    for (int i = 0; i < -exponent - 1; ++i) out[k++] = '0';
    for (int i = 0; i < count; ++i) out[k++] = digits[i];
  } else {
    const int whole = exponent + 1;
    for (int i = 0; i < whole; ++i) out[k++] = i < count ? digits[i] : '0';
    if (count > whole) {
      out[k++] = '.';
      for (int i = whole; i < count; ++i) out[k++] = digits[i];
    }
  }
  out[k++] = ' ';
  return std::string(out, static_cast<std::size_t>(k));
}

}  // namespace wv
