// Shortest digits by trying each precision in turn: printf rounds the
// value exactly to that many digits, strtof/strtod read the text back with
// correct rounding. The nearest text of a precision can fall outside the
// values that read back where the interval around the value is lopsided
// (below a power of two); its neighbour on the other side is then tried.
#include "page/float_chars.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace wv {
namespace {

struct Decimal {
  std::uint64_t digits = 0;  // the significant digits as a number
  int count = 0;             // how many (the leading one is not 0)
  int exponent = 0;          // value = d.ddd x 10^exponent
};

bool reads_back(const Decimal& d, double value, bool is_float) {
  char text[48];
  std::snprintf(text, sizeof text, "%llue%d",
                static_cast<unsigned long long>(d.digits),
                d.exponent - d.count + 1);
  if (is_float) return std::strtof(text, nullptr) == static_cast<float>(value);
  return std::strtod(text, nullptr) == value;
}

// value rounded to count significant digits (value > 0, finite).
Decimal rounded(double value, int count) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*e", count - 1, value);
  Decimal d;
  const char* p = text;
  for (; *p != 'e'; ++p) {
    if (*p == '.') continue;
    d.digits = d.digits * 10 + static_cast<std::uint64_t>(*p - '0');
    ++d.count;
  }
  d.exponent = std::atoi(p + 1);
  return d;
}

std::uint64_t power_of_ten(int n) {
  std::uint64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// The digits one unit up or down in the last place, kept at count digits.
Decimal neighbour(Decimal d, bool up) {
  const std::uint64_t low = power_of_ten(d.count - 1);
  if (up) {
    if (++d.digits == low * 10) {
      d.digits = low;
      ++d.exponent;
    }
  } else {
    if (d.digits-- == low) {
      d.digits = low * 10 - 1;
      --d.exponent;
    }
  }
  return d;
}

// The shortest digits of value > 0 (finite) that read back.
Decimal shortest(double value, bool is_float) {
  const int most = is_float ? 9 : 17;
  for (int count = 1; count <= most; ++count) {
    const Decimal d = rounded(value, count);
    if (reads_back(d, value, is_float)) return d;
    char text[48];
    std::snprintf(text, sizeof text, "%llue%d",
                  static_cast<unsigned long long>(d.digits),
                  d.exponent - d.count + 1);
    const bool below = std::strtod(text, nullptr) < value;
    const Decimal other = neighbour(d, below);
    if (reads_back(other, value, is_float)) return other;
  }
  return rounded(value, most);  // not reached: most digits always read back
}

void drop_trailing_zeros(Decimal& d) {
  while (d.count > 1 && d.digits % 10 == 0) {
    d.digits /= 10;
    --d.count;
  }
}

// The texts are built by appending in place: a temporary string on the
// left of operator+ makes GCC 12 warn (-Wrestrict) about a copy it
// cannot prove apart, at -O3.
std::string scientific_text(const Decimal& d) {
  const std::string digits = std::to_string(d.digits);
  std::string text(1, digits[0]);
  if (digits.size() > 1) text.append(1, '.').append(digits, 1);
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "e%c%02d",
                d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
  return text.append(exponent);
}

std::string fixed_text(const Decimal& d, double value) {
  const std::string digits = std::to_string(d.digits);
  if (d.exponent >= d.count - 1) {
    // A whole number: all its digits.
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
  }
  const auto point = static_cast<std::size_t>(d.exponent + 1);
  std::string text;
  if (d.exponent >= 0)
    return text.append(digits, 0, point).append(1, '.').append(digits, point);
  return text.append("0.")
      .append(static_cast<std::size_t>(-d.exponent - 1), '0')
      .append(digits);
}

std::to_chars_result put(char* first, char* last, const std::string& text) {
  if (static_cast<std::size_t>(last - first) < text.size())
    return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool starts_with_word(const char* p, const char* last, const char* word) {
  for (; *word; ++word, ++p) {
    if (p == last || (*p | 0x20) != *word) return false;
  }
  return true;
}

}  // namespace

std::to_chars_result shortest_to_chars(char* first, char* last, double value,
                                       bool is_float, bool scientific) {
  std::string text = std::signbit(value) ? "-" : "";
  const double magnitude = std::fabs(value);
  if (std::isnan(value)) return put(first, last, text + "nan");
  if (std::isinf(value)) return put(first, last, text + "inf");
  if (magnitude == 0)
    return put(first, last, text + (scientific ? "0e+00" : "0"));
  Decimal d = shortest(magnitude, is_float);
  drop_trailing_zeros(d);
  const std::string sci = scientific_text(d);
  if (scientific) return put(first, last, text + sci);
  const std::string fixed = fixed_text(d, magnitude);
  return put(first, last, text + (fixed.size() <= sci.size() ? fixed : sci));
}

std::from_chars_result decimal_from_chars(const char* first, const char* last,
                                          double& value, bool is_float) {
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) ++p;
  if (starts_with_word(p, last, "inf")) {
    const char* end = p + 3;
    if (starts_with_word(p, last, "infinity")) end = p + 8;
    value = negative ? -INFINITY : INFINITY;
    return {end, std::errc()};
  }
  if (starts_with_word(p, last, "nan")) {
    value = negative ? -NAN : NAN;
    return {p + 3, std::errc()};
  }
  bool any_digit = false, nonzero = false;
  for (; p != last && is_digit(*p); ++p) {
    any_digit = true;
    nonzero = nonzero || *p != '0';
  }
  if (p != last && *p == '.') {
    ++p;
    for (; p != last && is_digit(*p); ++p) {
      any_digit = true;
      nonzero = nonzero || *p != '0';
    }
  }
  if (!any_digit) return {first, std::errc::invalid_argument};
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && is_digit(*q)) {
      while (q != last && is_digit(*q)) ++q;
      p = q;
    }
  }
  const std::string text(first, p);
  const double read = is_float ? std::strtof(text.c_str(), nullptr)
                               : std::strtod(text.c_str(), nullptr);
  if (std::isinf(read) || (read == 0 && nonzero))
    return {p, std::errc::result_out_of_range};
  value = read;
  return {p, std::errc()};
}

}  // namespace wv
