// The composed monitor image: graphics page, text plane and glyphs over it,
// and the PNG writer of the dumps.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/machine/compose.h"
#include "platform/machine/font.h"
#include "platform/recording/png_writer.h"

namespace wv {
namespace {

bool glyph_empty(const Glyph& glyph) {
  for (auto row : glyph.rows)
    if (row != 0) return false;
  return true;
}

bool glyph_bit(const Glyph& glyph, int x, int y) {
  return (glyph.rows[y] & (0x8000 >> x)) != 0;
}

Rgb at(const RgbImage& image, int x, int y) {
  const std::uint8_t* p =
      image.rgb.data() + (static_cast<std::size_t>(y) * image.width + x) * 3;
  return Rgb{p[0], p[1], p[2]};
}

bool same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// A graphics screen whose shown page is all green.
Graphics green_page() {
  Graphics gfx;
  gfx.set_window(0, 0, 639, 399);
  gfx.paint(0, 0, 2, 7);
  return gfx;
}

TEST(Compose, PaletteOfTheEightColours) {
  const std::uint32_t expected[8] = {0x000000, 0x0000FF, 0x00FF00, 0x00FFFF,
                                     0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  for (int c = 0; c < 8; ++c) {
    const Rgb rgb = palette_colour(c);
    EXPECT_EQ(rgb.r << 16 | rgb.g << 8 | rgb.b, expected[c]) << c;
  }
}

TEST(Compose, GlyphsComeFromTheShinonomeFonts) {
  const Glyph& a = glyph_for('A');
  EXPECT_EQ(a.width, 8);
  EXPECT_FALSE(glyph_empty(a));
  EXPECT_TRUE(glyph_empty(glyph_for(' ')));
  EXPECT_FALSE(glyph_empty(glyph_for(0xB1)));  // half-width katakana A
  const Glyph& kanji = glyph_for(0x8A67);      // 拡
  EXPECT_EQ(kanji.width, 16);
  EXPECT_FALSE(glyph_empty(kanji));
  // The right half of a full-width glyph is used.
  bool right_half = false;
  for (int y = 0; y < 16; ++y)
    for (int x = 8; x < 16; ++x) right_half |= glyph_bit(kanji, x, y);
  EXPECT_TRUE(right_half);
  // Codes the fonts lack give empty glyphs.
  EXPECT_TRUE(glyph_empty(glyph_for(0xF040)));  // user-defined row
  EXPECT_TRUE(glyph_empty(glyph_for(0x8120)));  // bad trail byte
  // The same glyph every time.
  EXPECT_EQ(&glyph_for(0x8A67), &kanji);
}

TEST(Compose, PageAloneShowsTheShownPage) {
  Graphics gfx;
  gfx.set_window(0, 0, 639, 399);
  gfx.set_pages(1, 0);
  gfx.draw_line(0, 399, 639, 399, 4);  // top row, hidden page
  RgbImage image;
  compose_page(gfx, image);
  EXPECT_EQ(image.rgb.size(), 640u * 400 * 3);
  EXPECT_TRUE(same(at(image, 10, 0), palette_colour(0)));
  gfx.set_pages(1, 1);
  compose_page(gfx, image);
  EXPECT_TRUE(same(at(image, 10, 0), palette_colour(4)));
}

TEST(Compose, TextColourZeroShowsTheGraphics) {
  Graphics gfx = green_page();
  TextScreen text;
  text.text_color(0);
  text.text_print("ABC");
  RgbImage image;
  compose_screen(gfx, text, image);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x)
      ASSERT_TRUE(same(at(image, x, y), palette_colour(2)));
}

TEST(Compose, NormalTextDrawsTheGlyphOverTheGraphics) {
  Graphics gfx = green_page();
  TextScreen text;
  text.text_locate(2, 3);
  text.text_color(6);
  text.text_print("A");
  RgbImage image;
  compose_screen(gfx, text, image);
  const Glyph& glyph = glyph_for('A');
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_TRUE(same(at(image, 16 + x, 16 + y),
                       palette_colour(glyph_bit(glyph, x, y) ? 6 : 2)));
}

TEST(Compose, ReverseVideoFillsTheCellAndDrawsTheGlyphBlack) {
  Graphics gfx = green_page();
  TextScreen text;
  text.text_locate(25, 1);
  text.text_color(12);
  text.text_print(" ESC ");
  text.text_color(15);
  text.text_print("図");
  RgbImage image;
  compose_screen(gfx, text, image);
  const int y0 = 24 * 16;
  // A blank in colour 12 is a red bar.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_TRUE(same(at(image, x, y0 + y), palette_colour(4)));
  const Glyph& e = glyph_for('E');
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_TRUE(same(at(image, 8 + x, y0 + y),
                       palette_colour(glyph_bit(e, x, y) ? 0 : 4)));
  // A double-byte character fills 16 x 16 in white.
  const Glyph& kanji = glyph_for(0x907D);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      EXPECT_TRUE(same(at(image, 40 + x, y0 + y),
                       palette_colour(glyph_bit(kanji, x, y) ? 0 : 7)));
  // Behind the text the graphics show again.
  EXPECT_TRUE(same(at(image, 56, y0), palette_colour(2)));
}

TEST(Compose, WritePngRoundTrip) {
  Graphics gfx;
  gfx.set_window(0, 0, 639, 399);
  gfx.draw_line(0, 399, 639, 0, 5);
  TextScreen text;
  text.text_color(9);
  text.text_print("wireview 拡大");
  RgbImage image;
  compose_screen(gfx, text, image);
  // A name of this process's own: other test runs share the folder.
  const std::string path =
      (std::filesystem::temp_directory_path() /
       ("wv_compose_test." + std::to_string(getpid()) + ".png"))
          .string();
  ASSERT_TRUE(write_png(path, image));

  png_image read{};
  read.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&read, path.c_str()));
  EXPECT_EQ(read.width, 640u);
  EXPECT_EQ(read.height, 400u);
  EXPECT_EQ(read.format & PNG_FORMAT_FLAG_COLOR, PNG_FORMAT_FLAG_COLOR);
  read.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(read));
  ASSERT_TRUE(png_image_finish_read(&read, nullptr, pixels.data(), 0, nullptr));
  EXPECT_EQ(pixels, image.rgb);

  // The header: 8 bits a channel, RGB, not interlaced.
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char header[29];
  ASSERT_EQ(std::fread(header, 1, sizeof header, f), sizeof header);
  std::fclose(f);
  EXPECT_EQ(header[24], 8);  // bit depth
  EXPECT_EQ(header[25], 2);  // colour type RGB
  EXPECT_EQ(header[28], 0);  // no interlace
  std::filesystem::remove(path);
}

TEST(Compose, WritePngReportsAnUnwritablePath) {
  RgbImage image;
  image.rgb.assign(640 * 400 * 3, 0);
  EXPECT_FALSE(write_png("/nonexistent-dir/x.png", image));
}

}  // namespace
}  // namespace wv
