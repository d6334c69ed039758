// The converter's number parsing: the quick path must give what
// std::from_chars gives, and refuse what is not a decimal number.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "dxf2wire/reading/decimal_parse.h"

namespace wv {
namespace {

bool from_chars_float(const std::string& text, float& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') ++first;
  const auto r = std::from_chars(first, last, value);
  return r.ec == std::errc() && r.ptr == last && std::isfinite(value);
}

TEST(ParseFloat, AgreesWithFromCharsBitForBit) {
  std::mt19937_64 random(12345);
  char text[64];
  int checked = 0;
  for (int i = 0; i < 200000; ++i) {
    // Values of every magnitude, written with 0..19 decimals, and the
    // exact midpoints between neighbouring floats (the hard cases).
    const double v = std::ldexp(static_cast<double>(random() >> 11),
                                static_cast<int>(random() % 120) - 90);
    std::snprintf(text, sizeof text, (random() & 1) ? "%.*f" : "%.*e",
                  static_cast<int>(random() % 20), (random() & 1) ? v : -v);
    const std::uint32_t bits = static_cast<std::uint32_t>(random());
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    std::string cases[] = {text, ""};
    if (std::isfinite(f)) {
      const double mid =
          static_cast<double>(f) +
          (static_cast<double>(std::nextafter(f, INFINITY)) - f) / 2;
      std::snprintf(text, sizeof text, "%.17g", mid);
      cases[1] = text;
    }
    for (const std::string& s : cases) {
      if (s.empty()) continue;
      float ours = 0, reference = 0;
      const bool ok = parse_float(s, ours);
      ASSERT_EQ(ok, from_chars_float(s, reference)) << s;
      if (ok) {
        ASSERT_EQ(std::memcmp(&ours, &reference, sizeof ours), 0) << s;
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 300000);
}

// CAD programs write coordinates as doubles with 17 significant digits;
// those past 2^53 take the quick path's inexact branch. The hard cases are
// doubles a few units in the last place from a point half-way between two
// floats, written with 17 and with 19 digits.
TEST(ParseFloat, SeventeenDigitCoordinatesAgreeWithFromChars) {
  std::mt19937_64 random(777);
  std::uniform_real_distribution<double> coordinate(-20000, 20000);
  char text[64];
  for (int i = 0; i < 100000; ++i) {
    const float f = static_cast<float>(coordinate(random));
    double mid = static_cast<double>(f) +
                 (static_cast<double>(std::nextafter(f, INFINITY)) - f) / 2;
    for (int step = 0; step < static_cast<int>(random() % 40); ++step) {
      mid = std::nextafter(mid, (i & 1) ? INFINITY : -INFINITY);
    }
    const double plain = coordinate(random) * std::ldexp(1.0, -(i % 30));
    for (const double v : {mid, plain}) {
      for (const char* form : {"%.17g", "%.19g", "%.16f"}) {
        std::snprintf(text, sizeof text, form, v);
        float ours = 0, reference = 0;
        const bool ok = parse_float(text, ours);
        ASSERT_EQ(ok, from_chars_float(text, reference)) << text;
        if (ok) {
          ASSERT_EQ(std::memcmp(&ours, &reference, sizeof ours), 0) << text;
        }
      }
    }
  }
}

// The digits are taken eight at a time where eight follow in a row: runs
// of every length up to 20, the point at every place, a sign or not, and a
// blank or a non-digit right after a run of eight (which must end it), all
// read as from_chars reads them.
TEST(ParseFloat, DigitRunsOfEveryLengthAndPointPlace) {
  std::mt19937_64 random(2026);
  for (int length = 1; length <= 20; ++length) {
    for (int point = 0; point <= length; ++point) {
      for (const char* tail : {"", " ", "x", "e2", "5"}) {
        std::string text = (random() & 1) ? "-" : "";
        for (int k = 0; k < length; ++k) {
          if (k == point) text += '.';
          text += static_cast<char>('0' + random() % 10);
        }
        if (point == length) text += '.';
        text += tail;
        float ours = 0, reference = 0;
        const bool ok = parse_float(text, ours);
        const bool blank_tail = std::string(tail) == " ";
        const std::string read =
            blank_tail ? text.substr(0, text.size() - 1) : text;
        ASSERT_EQ(ok, from_chars_float(read.c_str(), reference)) << text;
        if (ok) {
          ASSERT_EQ(std::memcmp(&ours, &reference, sizeof ours), 0) << text;
        }
      }
    }
  }
}

struct FloatCase {
  const char* text;
  bool ok;
  float value;
};

class ParseFloatForms : public ::testing::TestWithParam<FloatCase> {};

TEST_P(ParseFloatForms, ReadsDecimalFormsOnly) {
  float value = -7;
  EXPECT_EQ(parse_float(GetParam().text, value), GetParam().ok)
      << GetParam().text;
  if (GetParam().ok) {
    EXPECT_EQ(value, GetParam().value) << GetParam().text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseFloatForms,
    ::testing::Values(
        FloatCase{"0.0", true, 0}, FloatCase{"  12.5  ", true, 12.5f},
        FloatCase{"\t-3\t", true, -3}, FloatCase{".5", true, .5f},
        FloatCase{"-.5", true, -.5f}, FloatCase{"+4", true, 4},
        FloatCase{"1.5E+07", true, 1.5e7f}, FloatCase{"1e-3", true, 1e-3f},
        FloatCase{"1e-45", true, 1e-45f}, FloatCase{"00012.50", true, 12.5f},
        FloatCase{"", false, 0}, FloatCase{"-", false, 0},
        FloatCase{".", false, 0}, FloatCase{"1e", false, 0},
        FloatCase{"1.2.3", false, 0}, FloatCase{"abc", false, 0},
        FloatCase{"inf", false, 0}, FloatCase{"nan", false, 0},
        FloatCase{"1e39", false, 0}, FloatCase{"12 3", false, 0}));

TEST(ParseInt, GroupCodeForms) {
  int value = 0;
  EXPECT_TRUE(parse_int("  0", value));
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(parse_int(" 10 ", value));
  EXPECT_EQ(value, 10);
  EXPECT_TRUE(parse_int("\t-5", value));
  EXPECT_EQ(value, -5);
  EXPECT_TRUE(parse_int("+1001", value));
  EXPECT_EQ(value, 1001);
  for (const char* bad : {"", " ", "-", "1.0", "x", "1 2", "9999999999"}) {
    EXPECT_FALSE(parse_int(bad, value)) << bad;
  }
}

}  // namespace
}  // namespace wv
