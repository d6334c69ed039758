// The window's kept image: after any sequence of screen changes it equals
// compose_screen (the dumps' picture) pixel for pixel, and an update
// composes again only inside the rectangle it reports.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/machine/compose.h"
#include "platform/presentation/frame_composer.h"

namespace wv {
namespace {

constexpr std::array<std::uint32_t, 8> XRGB = {0x000000, 0x0000FF, 0x00FF00,
                                               0x00FFFF, 0xFF0000, 0xFF00FF,
                                               0xFFFF00, 0xFFFFFF};

// A format that no primary has a byte of its own in (RGB565 in the low
// half, a marker above): composed through the plain table.
constexpr std::array<std::uint32_t, 8> PACKED = {
    0xA5000000, 0xA500001F, 0xA50007E0, 0xA50007FF,
    0xA500F800, 0xA500F81F, 0xA500FFE0, 0xA500FFFF};

// compose_screen's picture in the pixels of the given palette.
std::vector<std::uint32_t> reference(
    const Graphics& gfx, const TextScreen& text,
    const std::array<std::uint32_t, 8>& palette = XRGB) {
  RgbImage image;
  compose_screen(gfx, text, image);
  std::vector<std::uint32_t> out(image.rgb.size() / 3);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const int colour = (image.rgb[3 * i] ? 4 : 0) |
                       (image.rgb[3 * i + 1] ? 2 : 0) |
                       (image.rgb[3 * i + 2] ? 1 : 0);
    out[i] = palette[colour];
  }
  return out;
}

std::vector<std::uint32_t> kept(const FrameComposer& composer) {
  return {composer.pixels(), composer.pixels() + SCREEN_WIDTH * SCREEN_HEIGHT};
}

// The first pixel where two images differ, as "x,y", or "" when none does.
std::string first_difference(const std::vector<std::uint32_t>& a,
                             const std::vector<std::uint32_t>& b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i])
      return std::to_string(i % SCREEN_WIDTH) + "," +
             std::to_string(i / SCREEN_WIDTH);
  return "";
}

bool inside(const PixelRect& r, std::size_t i) {
  const int x = static_cast<int>(i % SCREEN_WIDTH);
  const int y = static_cast<int>(i / SCREEN_WIDTH);
  return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

const char* const TEXTS[] = {"A",        "abc ",   "図",   "回転方向変更",
                             "ｱｲｳ",      "  ",     "→",    "x図y",
                             "        ", "正面図", "ESC ", "1234567890"};

class FrameComposerFormats
    : public testing::TestWithParam<std::array<std::uint32_t, 8>> {};

TEST_P(FrameComposerFormats, AnySequenceOfChangesGivesTheDumpPicture) {
  const auto palette = GetParam();
  std::mt19937 random(16);
  auto pick = [&](int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(random);
  };
  Graphics gfx;
  TextScreen text;
  FrameComposer composer(palette);
  gfx.set_window(0, 0, 639, 399);
  std::vector<std::uint32_t> before = kept(composer);
  for (int step = 0; step < 200; ++step) {
    const int what = pick(10);
    if (what < 6) {
      text.text_locate(1 + pick(TEXT_ROWS), 1 + pick(TEXT_COLUMNS));
      text.text_color(pick(16));
      text.text_print(TEXTS[pick(std::size(TEXTS))]);
    } else if (what == 6) {
      text.text_window(1 + pick(TEXT_ROWS), 1 + pick(TEXT_ROWS));
      text.text_print_line(TEXTS[pick(std::size(TEXTS))]);
      text.text_print_line("");
    } else if (what == 7) {
      gfx.draw_line(static_cast<float>(pick(640)),
                    static_cast<float>(pick(400)),
                    static_cast<float>(pick(640)),
                    static_cast<float>(pick(400)), pick(8));
    } else if (what == 8) {
      gfx.set_pages(pick(2), pick(2));
    } else if (pick(8) == 0) {
      text.clear_all();
    }
    const PixelRect changed = composer.update(gfx, text);
    const std::vector<std::uint32_t> now = kept(composer);
    ASSERT_EQ(first_difference(now, reference(gfx, text, palette)), "")
        << "step " << step;
    for (std::size_t i = 0; i < now.size(); ++i)
      if (now[i] != before[i]) {
        ASSERT_TRUE(inside(changed, i)) << step;
      }
    before = now;
  }
}

INSTANTIATE_TEST_SUITE_P(Palettes, FrameComposerFormats,
                         testing::Values(XRGB, PACKED));

TEST(FrameComposer, OnlyWhatChangedIsComposedAgain) {
  Graphics gfx;
  TextScreen text;
  FrameComposer composer(XRGB);
  EXPECT_EQ(composer.update(gfx, text).w, SCREEN_WIDTH);  // the first frame
  EXPECT_TRUE(composer.update(gfx, text).empty());
  // The same blanks again: nothing to do.
  text.text_locate(23, 59);
  text.text_color(0);
  text.text_print("        ");
  EXPECT_TRUE(composer.update(gfx, text).empty());
  // One character: its cell (and the one right of it, which a double-byte
  // character of this cell would reach).
  text.text_locate(3, 5);
  text.text_color(7);
  text.text_print("A");
  const PixelRect one = composer.update(gfx, text);
  EXPECT_EQ(one.x, 4 * 8);
  EXPECT_EQ(one.y, 2 * 16);
  EXPECT_EQ(one.w, 2 * 8);
  EXPECT_EQ(one.h, 16);
  // A line on the shown page: the whole screen.
  gfx.set_window(0, 0, 639, 399);
  gfx.draw_line(0, 0, 639, 399, 3);
  EXPECT_EQ(composer.update(gfx, text).h, SCREEN_HEIGHT);
  // The hidden page is not looked at.
  gfx.set_pages(1, 0);
  gfx.draw_line(0, 399, 639, 0, 4);
  EXPECT_TRUE(composer.update(gfx, text).empty());
  // Invalidated: everything again.
  composer.invalidate();
  EXPECT_EQ(composer.update(gfx, text).w, SCREEN_WIDTH);
}

TEST(FrameComposer, PixelsAreInTheWindowsOwnFormat) {
  // A format with blue in the high byte and an alpha of its own.
  std::array<std::uint32_t, 8> bgra{};
  for (int c = 0; c < 8; ++c)
    bgra[c] = (c & 1 ? 0xFF000000u : 0) | (c & 2 ? 0x00FF0000u : 0) |
              (c & 4 ? 0x0000FF00u : 0) | 0xFFu;
  Graphics gfx;
  gfx.set_window(0, 0, 639, 399);
  gfx.paint(0, 0, 1, 7);  // all blue
  TextScreen text;
  FrameComposer composer(bgra);
  composer.update(gfx, text);
  EXPECT_EQ(composer.pixels()[0], 0xFF0000FFu);
}

}  // namespace
}  // namespace wv
