// The console's number form. The digits are the shortest decimal text that
// reads back as the same float; the layout (sign position, no zero before
// the point, exponent form outside .01 .. 9999999) follows the PC-98 BASIC
// console.
#include "platform/machine/number_form.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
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
int exact_shortest_digits(float value, char (&digits)[16], int& exponent) {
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

// "00" "01" ... "99": the two digits of each number below 100.
constexpr char DIGIT_PAIRS[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536"
    "37383940414243444546474849505152535455565758596061626364656667686970717273"
    "7475767778798081828384858687888990919293949596979899";

// 10^0 .. 10^9, the powers of ten an unsigned 32-bit integer holds.
constexpr std::uint32_t POWERS_OF_TEN_32[] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// Powers of ten that are exact doubles.
constexpr double POWERS_OF_TEN[] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The whole part of a positive x below 2^63 (floor without a library call).
double whole_part(double x) {
  return static_cast<double>(static_cast<std::int64_t>(x));
}

// x * 10^k with a single rounding, |k| <= 22.
double scaled(double x, int k) {
  return k >= 0 ? x * POWERS_OF_TEN[k] : x / POWERS_OF_TEN[-k];
}

// The same digits as exact_shortest_digits by a quicker way that covers
// nearly every value the programs meet, or 0 when it cannot be sure (the
// caller then asks to_chars). The value lies strictly inside the interval
// between the midpoints to its neighbours; in doubles those bounds are
// exact. Scaled by 10^(p-1-E) (E the decimal exponent), the integers
// strictly inside the scaled interval are the p-digit texts that read
// back as the value. The first p with exactly one such integer gives the
// shortest text (a shorter text, padded with zeros, would be one of them);
// when several first appear at p = 8 or 9 the nearest one is taken. The
// scaling rounds once, so a bound that lands within 1e-6 of an integer is
// left to to_chars, as are powers of two (their lower neighbour is
// nearer), subnormal values and very large or small ones.
int quick_shortest_digits(float magnitude, char (&digits)[16], int& exponent) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const int biased = static_cast<int>(bits >> 23);
  if ((bits & 0x7FFFFF) == 0 || biased == 0) return 0;
  const double v = magnitude;
  // Half the float's spacing: 2^(biased - 151), built as a double.
  const std::uint64_t half_bits =
      static_cast<std::uint64_t>(biased - 151 + 1023) << 52;
  double half_ulp = 0;
  std::memcpy(&half_ulp, &half_bits, sizeof half_ulp);
  const double lo = v - half_ulp;
  const double hi = v + half_ulp;
  // E = floor(log10(v)), from the binary exponent and one comparison.
  int e10 = ((biased - 127) * 78913) >> 18;
  if (e10 < -14 || e10 > 21) return 0;
  if (v >= scaled(1.0, e10 + 1)) ++e10;
  constexpr double EDGE = 1e-6;
  for (int p = 7; p <= 9; ++p) {
    const int k = p - 1 - e10;
    if (k < -22 || k > 22) return 0;
    const double low = scaled(lo, k);
    const double high = scaled(hi, k);
    const double low_floor = whole_part(low);
    const double high_floor = whole_part(high);
    if (low - low_floor < EDGE || low_floor + 1 - low < EDGE ||
        high - high_floor < EDGE || high_floor + 1 - high < EDGE) {
      return 0;
    }
    const double inside = high_floor - low_floor;  // integers in (low, high)
    if (inside < 1) continue;
    double chosen = low_floor + 1;
    if (inside >= 2) {
      if (p == 7) return 0;  // a shorter text may exist
      const double centre = scaled(v, k);
      const double nearest = whole_part(centre + 0.5);
      if (std::fabs(centre - whole_part(centre) - 0.5) < EDGE ||
          nearest <= low_floor || nearest > high_floor) {
        return 0;
      }
      chosen = nearest;
    }
    if (chosen >= 4e9) return 0;
    // The digits of c written in place, two at a time from the last.
    std::uint32_t c = static_cast<std::uint32_t>(chosen);
    int length = 1;
    while (length < 10 && c >= POWERS_OF_TEN_32[length]) ++length;
    char* end = digits + length;
    while (c >= 100) {
      const std::uint32_t pair = c % 100;
      c /= 100;
      end -= 2;
      std::memcpy(end, DIGIT_PAIRS + 2 * pair, 2);
    }
    if (c >= 10) {
      std::memcpy(end - 2, DIGIT_PAIRS + 2 * c, 2);
    } else {
      end[-1] = static_cast<char>('0' + c);
    }
    // The value is c x 10^-k; its first digit stands at 10^(length-1-k).
    exponent = length - 1 - k;
    int count = length;
    while (count > 1 && digits[count - 1] == '0') --count;
    return count;
  }
  return 0;
}

int shortest_digits(float value, char (&digits)[16], int& exponent) {
  const float magnitude = std::fabs(value);
  const int count = quick_shortest_digits(magnitude, digits, exponent);
  return count != 0 ? count
                    : exact_shortest_digits(magnitude, digits, exponent);
}

}  // namespace

int format_number_to(float value, char* out) {
  // Not finite values cannot come from the console's arithmetic; they are
  // shown as INF / NAN so that they are recognisable, and the model-file
  // reader does not take them back as numbers.
  const char* fixed = nullptr;
  if (std::isnan(value)) fixed = " NAN ";
  if (std::isinf(value)) fixed = value < 0 ? "-INF " : " INF ";
  if (value == 0) fixed = " 0 ";  // -0 included
  if (fixed != nullptr) {
    int k = 0;
    for (; fixed[k] != '\0'; ++k) out[k] = fixed[k];
    return k;
  }
  char digits[16];
  int exponent = 0;
  const int count = shortest_digits(value, digits, exponent);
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
  return k;
}

std::string format_number(float value) {
  char out[NUMBER_FORM_MAX];
  return std::string(out,
                     static_cast<std::size_t>(format_number_to(value, out)));
}

}  // namespace wv
