// The console's number form. The digits are the shortest decimal text that
// reads back as the same float; the layout (sign position, no zero before
// the point, exponent form outside .01 .. 9999999) follows the PC-98 BASIC
// console.
#include "platform/number_form.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace wv {
namespace {

// Numbers from 1e7 on and below 0.01 are written with an exponent.
constexpr int FIRST_EXPONENT_LARGE = 7;
constexpr int LAST_EXPONENT_SMALL = -3;

// The significant digits (no trailing zeros) and decimal exponent of the
// shortest text of |value| that reads back as value (to_chars gives the
// shortest round-trip digits, the nearest of them when there are several);
// value is finite and not zero. The value is d[0].d[1..] x 10^exponent.
void shortest_digits(float value, std::string& digits, int& exponent) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, std::fabs(value),
                                    std::chars_format::scientific);
  // text is "d.ddde+XX" or "de+XX".
  const char* p = text;
  digits.clear();
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits += *p;
  }
  ++p;
  const bool negative = *p == '-';
  ++p;
  exponent = 0;
  std::from_chars(p, result.ptr, exponent);
  if (negative) exponent = -exponent;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

std::string exponent_form(const std::string& digits, int exponent) {
  std::string text(1, digits[0]);
  if (digits.size() > 1) text += "." + digits.substr(1);
  char tail[16];
  std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+',
                std::abs(exponent));
  return text + tail;
}

std::string plain_form(const std::string& digits, int exponent) {
  if (exponent < 0) {
    // No zero before the point: .5, .025
    return "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') +
           digits;
  }
  const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= whole) {
    return digits + std::string(whole - digits.size(), '0');
  }
  return digits.substr(0, whole) + "." + digits.substr(whole);
}

}  // namespace

std::string format_number(float value) {
  // Not finite values cannot come from the console's arithmetic; they are
  // shown as INF / NAN so that they are recognisable, and the model-file
  // reader does not take them back as numbers.
  if (std::isnan(value)) return " NAN ";
  if (std::isinf(value)) return value < 0 ? "-INF " : " INF ";
  if (value == 0) return " 0 ";  // -0 included
  std::string digits;
  int exponent = 0;
  shortest_digits(value, digits, exponent);
  const bool use_exponent =
      exponent >= FIRST_EXPONENT_LARGE || exponent <= LAST_EXPONENT_SMALL;
  std::string text = value < 0 ? "-" : " ";
  text += use_exponent ? exponent_form(digits, exponent)
                       : plain_form(digits, exponent);
  text += ' ';
  return text;
}

}  // namespace wv
