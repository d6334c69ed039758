// The console's number form. The digits are the shortest correctly rounded
// decimal text that reads back as the same float; the layout (sign position,
// no zero before the point, exponent form outside 0.01 .. 9999999) follows
// the PC-98 BASIC console.
#include "platform/number_form.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace wv {
namespace {

// Numbers from 1e7 on and below 0.01 are written with an exponent.
constexpr int FIRST_EXPONENT_LARGE = 7;
constexpr int LAST_EXPONENT_SMALL = -3;

// The significant digits (no trailing zeros) and decimal exponent of the
// shortest text of |value| that reads back as value; value is finite and
// not zero. The value is digits[0].digits[1..] x 10^exponent.
void shortest_digits(float value, std::string& digits, int& exponent) {
  const float magnitude = std::fabs(value);
  char text[32];
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision - 1,
                  static_cast<double>(magnitude));
    if (std::strtof(text, nullptr) == magnitude || precision == 9) break;
  }
  // text is "d.ddde+XX" or "de+XX".
  digits.clear();
  const char* p = text;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits += *p;
  }
  exponent = std::atoi(p + 1);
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
