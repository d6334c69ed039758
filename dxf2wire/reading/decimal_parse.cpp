// The quick path of parse_float: up to 19 significant digits in a 64-bit
// integer m and a power of ten p with |p| <= 22, m * 10^p (or m / 10^-p)
// worked out in double and rounded to float; the cases where that double
// may round otherwise than the text (see quick_float), and every other
// form, go to std::from_chars.
#include "dxf2wire/reading/decimal_parse.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace wv {
namespace {

constexpr double POWERS_OF_TEN[] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool is_digit(char c) { return static_cast<unsigned char>(c - '0') <= 9; }
unsigned digit_of(char c) { return static_cast<unsigned>(c - '0'); }
bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Whether the eight bytes of v (in memory order) are all digits.
bool eight_digits(std::uint64_t v) {
  constexpr std::uint64_t HIGH = 0xF0F0F0F0F0F0F0F0u;
  constexpr std::uint64_t ZEROS = 0x3030303030303030u;
  constexpr std::uint64_t PAST_NINE = 0x0606060606060606u;
  return (v & HIGH) == ZEROS && ((v + PAST_NINE) & HIGH) == ZEROS;
}

// The number the eight digits of v (in memory order, on a little-endian
// machine) stand for: pairs, then fours, then the eight folded at once.
std::uint64_t eight_digit_value(std::uint64_t v) {
  constexpr std::uint64_t ZEROS = 0x3030303030303030u;
  constexpr std::uint64_t LOW_BYTES = 0x000000FF000000FFu;
  v -= ZEROS;
  v = v * 10 + (v >> 8);
  return ((v & LOW_BYTES) * (100 + (1000000ull << 32)) +
          ((v >> 16) & LOW_BYTES) * (1 + (10000ull << 32))) >>
         32;
}

// Digits from p on into m (m = m * 10 + digit, wrapping as the loop over
// single digits does), eight at a time where eight are there.
const char* take_digits(const char* p, const char* end, std::uint64_t& m) {
  if constexpr (std::endian::native == std::endian::little) {
    while (end - p >= 8) {
      std::uint64_t v = 0;
      std::memcpy(&v, p, sizeof v);
      if (!eight_digits(v)) break;
      m = m * 100000000u + eight_digit_value(v);
      p += 8;
    }
  }
  while (p != end && is_digit(*p)) m = m * 10 + digit_of(*p++);
  return p;
}

bool slow_float(const char* first, const char* last, float& value) {
  if (first != last && *first == '+') ++first;
  // Decimal only: from_chars would also take "inf" and "nan".
  const char* digit = (first != last && *first == '-') ? first + 1 : first;
  if (digit == last || !(is_digit(*digit) || *digit == '.')) return false;
  float result = 0;
  const auto r = std::from_chars(first, last, result);
  if (r.ec != std::errc() || r.ptr != last || !std::isfinite(result)) {
    return false;
  }
  value = result;
  return true;
}

// The float of m x 10^power, or false when the quick path cannot tell.
bool quick_float(std::uint64_t m, int power, bool negative, float& value) {
  if (m == 0) {
    value = negative ? -0.0f : 0.0f;
    return true;
  }
  if (power < -22 || power > 22) return false;
  // With m <= 2^53, m and 10^|power| are exact doubles and d is the
  // correctly rounded double of the text. A larger m (17 to 19 digits, as
  // CAD programs write doubles) is rounded once on the way in: d is then
  // within 2^-52 of the text's value relative to it, a few units in the
  // last place of d, and it rounds to the same float as the text unless
  // it lies that close to a point half-way between two floats.
  const bool exact = m <= (std::uint64_t{1} << 53);
  double d = static_cast<double>(m);
  d = power < 0 ? d / POWERS_OF_TEN[-power] : d * POWERS_OF_TEN[power];
  if (!(d >= std::numeric_limits<float>::min() &&
        d <= std::numeric_limits<float>::max())) {
    return false;  // subnormal or out of range: from_chars decides
  }
  if (!exact && d < 2 * std::numeric_limits<float>::min()) return false;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &d, sizeof bits);
  // The 29 bits a float drops from a double's mantissa, against the
  // half-way pattern 1 followed by 28 zeros.
  constexpr std::uint64_t DROPPED = (std::uint64_t{1} << 29) - 1;
  constexpr std::uint64_t HALF = std::uint64_t{1} << 28;
  constexpr std::uint64_t MARGIN = 16;  // units of d's last place
  const std::uint64_t dropped = bits & DROPPED;
  if (exact ? dropped == HALF
            : dropped + MARGIN >= HALF && dropped <= HALF + MARGIN) {
    return false;
  }
  const float f = static_cast<float>(d);
  value = negative ? -f : f;
  return true;
}

}  // namespace

namespace {

// The parts of a decimal number text: its digits as m (when there are at
// most 19 of them), the power of ten, the sign, and the trimmed text.
struct DecimalText {
  const char* first = nullptr;
  const char* last = nullptr;
  std::uint64_t m = 0;
  int digits = 0;
  int power = 0;
  bool negative = false;
};

bool scan_decimal(std::string_view text, DecimalText& d) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p != end && is_blank(*p)) ++p;
  while (end != p && is_blank(end[-1])) --end;
  d.first = p;
  d.last = end;
  if (p != end && (*p == '-' || *p == '+')) d.negative = *p++ == '-';
  // All digits go into m; more than 19 could overflow it, and such texts
  // are left to from_chars.
  const char* const whole = p;
  p = take_digits(p, end, d.m);
  d.digits = static_cast<int>(p - whole);
  if (p != end && *p == '.') {
    const char* const fraction = ++p;
    p = take_digits(p, end, d.m);
    d.power = -static_cast<int>(p - fraction);
    d.digits -= d.power;
  }
  if (d.digits == 0) return false;
  if (p != end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool negative_exponent = false;
    if (p != end && (*p == '-' || *p == '+')) negative_exponent = *p++ == '-';
    if (p == end || !is_digit(*p)) return false;
    int exponent = 0;
    for (; p != end && is_digit(*p); ++p) {
      if (exponent < 10000) exponent = exponent * 10 + digit_of(*p);
    }
    d.power += negative_exponent ? -exponent : exponent;
  }
  return p == end;
}

}  // namespace

bool parse_float(std::string_view text, float& value) {
  DecimalText d;
  if (!scan_decimal(text, d)) return false;
  if (d.digits <= 19 && quick_float(d.m, d.power, d.negative, value)) {
    return true;
  }
  return slow_float(d.first, d.last, value);
}

bool is_tiny_decimal(std::string_view text) {
  DecimalText d;
  if (!scan_decimal(text, d)) return false;
  if (d.digits <= 19 && d.m == 0) return false;  // zero itself
  double value = 0;
  if (!parse_double(text, value)) return false;
  return std::fabs(value) < std::numeric_limits<float>::min();
}

bool parse_double(std::string_view text, double& value) {
  DecimalText d;
  if (!scan_decimal(text, d)) return false;
  if (d.m == 0 && d.digits <= 19) {
    value = d.negative ? -0.0 : 0.0;
    return true;
  }
  // m and 10^|power| are exact doubles: one rounding, the correct one.
  if (d.digits <= 19 && d.m <= (std::uint64_t{1} << 53) && d.power >= -22 &&
      d.power <= 22) {
    const double m = static_cast<double>(d.m);
    const double v =
        d.power < 0 ? m / POWERS_OF_TEN[-d.power] : m * POWERS_OF_TEN[d.power];
    value = d.negative ? -v : v;
    return true;
  }
  const char* first = d.first;
  if (*first == '+') ++first;
  double result = 0;
  const auto r = std::from_chars(first, d.last, result);
  if (r.ptr != d.last) return false;
  if (r.ec == std::errc::result_out_of_range) {
    // Too small for a double (1e-400): zero. Too large: refused.
    if (d.power + d.digits >= 0) return false;
    result = d.negative ? -0.0 : 0.0;
  } else if (r.ec != std::errc()) {
    return false;
  }
  value = result;
  return true;
}

bool parse_int(std::string_view text, int& value) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p != end && is_blank(*p)) ++p;
  while (end != p && is_blank(end[-1])) --end;
  bool negative = false;
  if (p != end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  if (p == end || end - p > 9) return false;
  int n = 0;
  for (; p != end; ++p) {
    if (!is_digit(*p)) return false;
    n = n * 10 + digit_of(*p);
  }
  value = negative ? -n : n;
  return true;
}

}  // namespace wv
