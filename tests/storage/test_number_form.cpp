// The console number form: layout cases and the read-back guarantee.
#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "platform/machine/number_form.h"

namespace wv {
namespace {

// The text is the whole expected output, with the sign position and the trailing blank.
struct FormCase {
  float value;
  const char* text;
};

// Each case runs as a test of its own, so one wrong form does not hide the others.
class NumberFormLayout : public ::testing::TestWithParam<FormCase> {};

TEST_P(NumberFormLayout, WritesTheConsoleForm) {
  EXPECT_EQ(format_number(GetParam().value), GetParam().text);
}

// The pairs around the limits fix where the form changes: 9999999 is written plain and 1.0e7f with
// an exponent, .01 plain and .009 with an exponent. Negative zero gets a blank, not a minus.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberFormLayout,
    ::testing::Values(
        // Sign position, digits, one trailing blank.
        FormCase{40.0f, " 40 "}, FormCase{-20.0f, "-20 "},
        FormCase{0.0f, " 0 "}, FormCase{-0.0f, " 0 "}, FormCase{-1.0f, "-1 "},
        FormCase{1200.0f, " 1200 "},
        // No zero before the point.
        FormCase{0.5f, " .5 "}, FormCase{-0.5f, "-.5 "},
        FormCase{0.125f, " .125 "}, FormCase{0.1f, " .1 "},
        FormCase{0.01f, " .01 "}, FormCase{2.5f, " 2.5 "},
        FormCase{-32.5f, "-32.5 "},
        // Whole numbers up to seven digits carry no point or exponent.
        FormCase{1000000.0f, " 1000000 "}, FormCase{9999999.0f, " 9999999 "},
        FormCase{1234567.0f, " 1234567 "},
        // Exponent form from 1E+07 on and below .01.
        FormCase{1.0e7f, " 1E+07 "}, FormCase{1.5e7f, " 1.5E+07 "},
        FormCase{-2.5e8f, "-2.5E+08 "}, FormCase{1.0e-3f, " 1E-03 "},
        FormCase{-1.0e-3f, "-1E-03 "}, FormCase{0.009f, " 9E-03 "},
        FormCase{1.0e-5f, " 1E-05 "}, FormCase{1.0e-45f, " 1E-45 "},
        FormCase{FLT_MAX, " 3.4028235E+38 "},
        // Digits beyond seven only where seven do not read back.
        FormCase{32.36068f, " 32.36068 "}, FormCase{1.0f / 3.0f, " .33333334 "},
        FormCase{123456789.0f, " 1.2345679E+08 "},
        FormCase{8388607.5f, " 8388607.5 "}));

// These values have no digits, but keep the sign position and the closing blank. The NaN here is
// written with a blank in the sign position.
TEST(NumberForm, NonFiniteValuesHaveRecognisableTexts) {
  EXPECT_EQ(format_number(std::numeric_limits<float>::infinity()), " INF ");
  EXPECT_EQ(format_number(-std::numeric_limits<float>::infinity()), "-INF ");
  EXPECT_EQ(format_number(std::numeric_limits<float>::quiet_NaN()), " NAN ");
}

// Awkward floats: arc points, binary fractions, extremes, denormals.
TEST(NumberForm, EveryFormReadsBackAsTheSameFloat) {
  // 16777217 has no float of its own and rounds to 16777216 before the call, so reading back is
  // checked against the rounded value.
  const float values[] = {32.36068f,
                          1.0e-5f,
                          123456789.0f,
                          0.1f,
                          FLT_MAX,
                          -FLT_MAX,
                          FLT_MIN,
                          1.0e-45f,
                          3.0e-40f,
                          0.3f,
                          0.7f,
                          1.1f,
                          16777217.0f,
                          16777216.0f,
                          8388607.5f,
                          45.0f * 3.14159f / 180.0f,
                          std::sin(18.0f * 3.14159f / 180.0f),
                          50.0f * std::cos(72.0f * 3.14159f / 180.0f),
                          0.009999999f,
                          9999999.0f,
                          10000001.0f,
                          -0.0999999f,
                          1.0f / 3.0f,
                          2.0f / 3.0f};
  for (float value : values) {
    const std::string text = format_number(value);
    // The shortest form is a sign position, one digit and a blank. Stopping here on less also
    // keeps back() and text[0] below off an empty string.
    ASSERT_GE(text.size(), 3u) << value;
    EXPECT_EQ(text.back(), ' ') << text;
    EXPECT_TRUE(text[0] == ' ' || text[0] == '-') << text;
    // strtof skips the leading blank, stops at the trailing one and accepts a number that starts
    // with its point. The comparison is exact, as the form promises the same float, not a near
    // one.
    const float back = std::strtof(text.c_str(), nullptr);
    EXPECT_EQ(back, value) << text;
  }
}

// The layout built independently on the shortest digits of to_chars.
std::string reference_form(float value) {
  // to_chars writes no terminating zero, so the end pointer has to be kept. The value goes in
  // without its sign, which is added to the form later.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, std::fabs(value),
                                 std::chars_format::scientific)
                       .ptr;
  std::string digits;
  const char* p = text;
  // Scientific format has an e for every finite value, and that alone ends this loop; infinities
  // and NaN must not be passed in.
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits += *p;
  }
  // atoi needs a terminated string, so the exponent is copied out first. It reads the sign too:
  // "+07" gives 7.
  const int exponent =
      std::atoi(std::string(p + 1, static_cast<const char*>(end)).c_str());
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string form = value < 0 ? "-" : " ";
  // The exponent is that of the first digit: 1.0e7f has 7 and 0.009 has -3, both written with E,
  // while 0.01 has -2 and stays plain.
  if (exponent >= 7 || exponent <= -3) {
    form += digits.substr(0, 1);
    // This append takes the digits from position 1 to the end, not one digit.
    if (digits.size() > 1) form.append(".").append(digits, 1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+',
                  std::abs(exponent));
    form += tail;
  } else if (exponent < 0) {
    // The zeros between the point and the first digit: 0.01 has exponent -2 and gets one, 0.5 has
    // -1 and gets none.
    form.append(".").append(-exponent - 1, '0').append(digits);
  } else {
    // The number of digits before the point. 1200 has digits 12 and exponent 3, so two zeros fill
    // it up to 4; 32.5 has digits 325 and exponent 1, so the point goes after the second.
    const std::size_t whole = exponent + 1;
    form += digits.size() <= whole
                ? digits + std::string(whole - digits.size(), '0')
                : digits.substr(0, whole) + "." + digits.substr(whole);
  }
  return form + " ";
}

// A stride through every bit pattern of float, both signs, subnormals
// and powers of two included.
TEST(NumberForm, DigitsAreTheShortestThatToCharsGives) {
  int compared = 0;
  // The odd stride keeps the low bits changing from step to step. The loop ends before the pattern
  // of negative infinity.
  for (std::uint64_t bits = 1; bits < 0xFF800000u; bits += 4099) {
    // Leaves out positive infinity, the NaNs after it and negative zero.
    if (bits >= 0x7F800000u && bits <= 0x80000000u) continue;
    float value = 0;
    const std::uint32_t b = static_cast<std::uint32_t>(bits);
    std::memcpy(&value, &b, sizeof value);
    ASSERT_EQ(format_number(value), reference_form(value)) << std::hex << b;
    ++compared;
  }
  // From the smallest subnormal to the largest finite power of two. The stride would miss most of
  // these, and at a normal power the floats below lie closer than those above, a special case for
  // shortest digits.
  for (int e = -149; e <= 127; ++e) {
    const float power = std::ldexp(1.0f, e);
    ASSERT_EQ(format_number(power), reference_form(power)) << e;
    ASSERT_EQ(format_number(-power), reference_form(-power)) << e;
  }
  // About 1,043,000 patterns are compared; the check fails if a changed stride or skip leaves the
  // loop nearly idle.
  EXPECT_GT(compared, 1000000);
}

TEST(NumberForm, AtMostSevenDigitsWhenSevenAreEnough) {
  // 1.2345678 needs eight digits; 1.234567 must not grow past seven.
  EXPECT_EQ(format_number(1.234567f), " 1.234567 ");
  // Floats near 1.23 lie about 1.2E-07 apart, closer than the 1E-06 step of seven digits, so some
  // need an eighth.
  EXPECT_EQ(format_number(1.2345678f), " 1.2345678 ");
}

}  // namespace
}  // namespace wv
