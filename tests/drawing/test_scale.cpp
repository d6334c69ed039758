#include <gtest/gtest.h>

#include "drawing/scale.h"

namespace wv {
namespace {

TEST(DrawingScale, LargestStandardScaleNotAboveTheFit) {
  const struct {
    double fit;
    const char* expected;
  } cases[] = {{100, "10:1"},   {10, "10:1"},      {9.9, "5:1"},
               {2.5, "2:1"},    {1, "1:1"},        {0.99, "1:2"},
               {0.3, "1:5"},    {0.1, "1:10"},     {0.07, "1:20"},
               {0.021, "1:50"}, {0.0011, "1:1000"}};
  for (const auto& c : cases) {
    const auto s = largest_standard_scale(c.fit);
    ASSERT_TRUE(s) << c.fit;
    EXPECT_EQ(scale_text(*s), c.expected) << c.fit;
  }
  EXPECT_FALSE(largest_standard_scale(0));
  EXPECT_FALSE(largest_standard_scale(-1));
}

TEST(DrawingScale, ParsesOneToNAndNToOne) {
  EXPECT_EQ(parse_scale("1:2"), (DrawingScale{1, 2}));
  EXPECT_EQ(parse_scale("5:1"), (DrawingScale{5, 1}));
  EXPECT_EQ(parse_scale("1:1"), (DrawingScale{1, 1}));
  for (const char* bad : {"", "1", "2:3", "0:1", "1:0", "1:-2", "a:1", "1:2x",
                          "1:99999999", ":1"})
    EXPECT_FALSE(parse_scale(bad)) << bad;
}

}  // namespace
}  // namespace wv
