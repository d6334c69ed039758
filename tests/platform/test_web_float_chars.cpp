// The page's own float text and decimal reading give what the desktop C++
// library's to_chars and from_chars give.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "page/float_chars.h"

namespace wv {
namespace {

// Checks the page's own number formatting and reading against the desktop library by running both
// on the same input and comparing the results exactly. The two text helpers take the same
// arguments, so a test calls them side by side, with a flag saying whether the value counts as a
// float or a double. Reading is compared on the value, the error code and the place where it
// stopped. The random inputs come from fixed seeds, so each run tests the same numbers.
std::string library_text(double value, bool is_float, bool scientific) {
  char text[64];
  std::to_chars_result r;
  if (is_float) {
    // Narrowing picks the float overload, whose shortest digits only have to tell floats apart:
    // 0.1f gives "0.1", while the same value as a double gives "0.10000000149011612".
    const float f = static_cast<float>(value);
    r = scientific
            ? std::to_chars(text, text + 64, f, std::chars_format::scientific)
            : std::to_chars(text, text + 64, f);
  } else {
    r = scientific ? std::to_chars(text, text + 64, value,
                                   std::chars_format::scientific)
                   : std::to_chars(text, text + 64, value);
  }
  // to_chars writes no terminating zero, so the text ends at r.ptr.
  return std::string(text, r.ptr);
}

std::string own_text(double value, bool is_float, bool scientific) {
  char text[64];
  const auto r =
      shortest_to_chars(text, text + 64, value, is_float, scientific);
  return std::string(text, r.ptr);
}

TEST(WebFloatChars, FloatsAsTheLibraryWritesThem) {
  std::vector<float> values = {0.1f,
                               0.3f,
                               1e7f,
                               100000.0f,
                               16777216.0f,
                               1234567,
                               123456792.0f,
                               -2.5f,
                               0.0f,
                               -0.0f,
                               1e-45f,
                               1.17549435e-38f,
                               std::numeric_limits<float>::max(),
                               8.589973e9f,
                               20,
                               100,
                               1.0f / 3,
                               9999999,
                               0.01f};
  // Powers of two from the smallest subnormal, 2^-149, to the largest a float holds, 2^127. Above
  // 2^-126 the gap to the next float below is half the gap above, an edge case for shortest
  // digits.
  for (int e = -149; e <= 127; ++e) values.push_back(std::ldexp(1.0f, e));
  std::mt19937 random(7);
  for (int i = 0; i < 3000; ++i) {
    const std::uint32_t bits = random();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    if (std::isfinite(f)) values.push_back(f);
  }
  for (float f : values) {
    for (bool scientific : {false, true})
      ASSERT_EQ(own_text(f, true, scientific),
                library_text(f, true, scientific))
          << f;
  }
}

TEST(WebFloatChars, DoublesAsTheLibraryWritesThem) {
  std::vector<double> values = {
      0.1,    1234.5678, 1e22,        1e21, 123456789012345678.0,
      5e-324, 0.000123,  3.5000000001};
  std::mt19937_64 random(9);
  for (int i = 0; i < 500; ++i) {
    const std::uint64_t bits = random();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    if (std::isfinite(d)) values.push_back(d);
  }
  for (double d : values)
    ASSERT_EQ(own_text(d, false, false), library_text(d, false, false)) << d;
}

TEST(WebFloatChars, DecimalsAsTheLibraryReadsThem) {
  for (const char* text : {"1e-50",
                           "1e-40",
                           "1.4e-45",
                           "7e-46",
                           "1e39",
                           "3.4028235e38",
                           "3.4028236e38",
                           "-1e-50",
                           "0e999",
                           "1e",
                           "1e+",
                           ".5",
                           "-.5e1x",
                           "5.",
                           ".",
                           "-",
                           "",
                           "0x10",
                           "  1",
                           "+1",
                           "12,5",
                           "-0",
                           "007",
                           "1E5",
                           "0.7e-45",
                           "123456789012345678901234567890"}) {
    // Both start at -7, which no text here spells, so a failed read leaves -7 on both sides:
    // from_chars keeps its target on an error, and own is set only on success.
    float library = -7, own = -7;
    const auto a = std::from_chars(text, text + std::strlen(text), library);
    double read = -7;
    const auto b =
        decimal_from_chars(text, text + std::strlen(text), read, true);
    if (b.ec == std::errc()) own = static_cast<float>(read);
    EXPECT_EQ(b.ec, a.ec) << text;
    // The stopping place counts too: "1e" ends after the 1, since an exponent needs digits, and
    // "0x10" ends after the 0.
    EXPECT_EQ(b.ptr - text, a.ptr - text) << text;
    EXPECT_EQ(own, library) << text;
  }
}

}  // namespace
}  // namespace wv
