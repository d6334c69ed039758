// Where the picture goes on screens and windows of every size.
#include <gtest/gtest.h>

#include "platform/sdl/picture_layout.h"

namespace wv {
namespace {

struct LayoutCase {
  int w, h;
  PictureLayout want;
};

void expect_layout(const PictureLayout& got, const LayoutCase& c) {
  SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
  EXPECT_EQ(got.x, c.want.x);
  EXPECT_EQ(got.y, c.want.y);
  EXPECT_EQ(got.w, c.want.w);
  EXPECT_EQ(got.h, c.want.h);
  EXPECT_EQ(got.whole_scale, c.want.whole_scale);
  EXPECT_EQ(got.prescale, c.want.prescale);
  // Inside the output, aspect kept to within a pixel.
  EXPECT_GE(got.x, 0);
  EXPECT_GE(got.y, 0);
  EXPECT_LE(got.x + got.w, c.w);
  EXPECT_LE(got.y + got.h, c.h);
  EXPECT_NEAR(got.w * 400.0 / got.h, 640.0, 640.0 / got.h + 1e-9);
}

TEST(PictureLayout, FitFillsTheLimitingSide) {
  const LayoutCase cases[] = {
      // A projector: width-limited, 1.6 times.
      {1024, 768, {0, 64, 1024, 640, 0, 2}},
      // A laptop: height-limited, 1.92 times (1228.8 wide, rounded).
      {1366, 768, {68, 0, 1229, 768, 0, 2}},
      // Full HD: height-limited, 2.7 times.
      {1920, 1080, {96, 0, 1728, 1080, 0, 3}},
      // Exactly twice and three times: whole scales, no filtering.
      {1280, 800, {0, 0, 1280, 800, 2, 2}},
      {1920, 1200, {0, 0, 1920, 1200, 3, 3}},
      {2560, 1440, {128, 0, 2304, 1440, 0, 4}},
      // The picture's own size, and a screen smaller than it.
      {640, 400, {0, 0, 640, 400, 1, 1}},
      {800, 600, {0, 50, 800, 500, 0, 2}},
      {320, 240, {0, 20, 320, 200, 0, 1}},
      // Very wide and very tall windows.
      {4000, 500, {1600, 0, 800, 500, 0, 2}},
      {700, 3000, {0, 1281, 700, 438, 0, 2}},
  };
  for (const auto& c : cases) expect_layout(fit_layout(c.w, c.h), c);
}

TEST(PictureLayout, WholeScaleIsTheLargestThatFitsCentred) {
  const LayoutCase cases[] = {
      {1280, 800, {0, 0, 1280, 800, 2, 2}},
      {1390, 870, {55, 35, 1280, 800, 2, 2}},
      {1000, 700, {180, 150, 640, 400, 1, 1}},
      {1366, 768, {363, 184, 640, 400, 1, 1}},
      // Three times across would fit, three times down would not.
      {1920, 1080, {320, 140, 1280, 800, 2, 2}},
  };
  for (const auto& c : cases) expect_layout(whole_layout(c.w, c.h), c);
  // Smaller than the picture: scale 1 all the same, from the corner
  // centred (parts fall outside).
  const PictureLayout small = whole_layout(320, 200);
  EXPECT_EQ(small.whole_scale, 1);
  EXPECT_EQ(small.w, 640);
  EXPECT_EQ(small.x, -160);
}

TEST(PictureLayout, LargestWholeScale) {
  EXPECT_EQ(largest_whole_scale(1366, 768), 1);
  EXPECT_EQ(largest_whole_scale(1920, 1080), 2);
  EXPECT_EQ(largest_whole_scale(2560, 1600), 4);
  EXPECT_EQ(largest_whole_scale(639, 1000), 0);
}

}  // namespace
}  // namespace wv
