#include "platform/compose.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "platform/font.h"

namespace wv {
namespace {

constexpr int CELL_WIDTH = SCREEN_WIDTH / TEXT_COLUMNS;  // 8
constexpr int CELL_HEIGHT = SCREEN_HEIGHT / TEXT_ROWS;   // 16

void set_rgb(std::uint8_t* p, Rgb c) {
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
}

// One character over the picture: its glyph pixels in the text colour,
// the rest showing the graphics; reverse video fills the cell first and
// draws the glyph black.
void draw_cell(const TextCell& cell, int row, int column, RgbImage& out) {
  if (cell.colour == 0) return;  // black text shows the graphics under it
  const Glyph& glyph = glyph_for(cell.code);
  const int width = cell.part == 1 ? 2 * CELL_WIDTH : CELL_WIDTH;
  const bool reverse = cell.colour >= 8;
  const Rgb ink = reverse ? palette_colour(0) : palette_colour(cell.colour);
  const Rgb paper = palette_colour(cell.colour & 7);
  const int x0 = (column - 1) * CELL_WIDTH;
  const int y0 = (row - 1) * CELL_HEIGHT;
  for (int y = 0; y < CELL_HEIGHT; ++y) {
    std::uint8_t* p = out.rgb.data() +
                      (static_cast<std::size_t>(y0 + y) * out.width + x0) * 3;
    const std::uint16_t bits = glyph.rows[y];
    for (int x = 0; x < width; ++x, p += 3) {
      if (bits & (0x8000 >> x))
        set_rgb(p, ink);
      else if (reverse)
        set_rgb(p, paper);
    }
  }
}

}  // namespace

Rgb palette_colour(int colour) {
  const int c = colour & 7;
  const std::uint8_t on = 0xFF;
  return Rgb{static_cast<std::uint8_t>(c & 4 ? on : 0),
             static_cast<std::uint8_t>(c & 2 ? on : 0),
             static_cast<std::uint8_t>(c & 1 ? on : 0)};
}

void compose_page(const Graphics& gfx, RgbImage& out) {
  out.width = SCREEN_WIDTH;
  out.height = SCREEN_HEIGHT;
  out.rgb.resize(static_cast<std::size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT * 3);
  Rgb palette[8];
  for (int c = 0; c < 8; ++c) palette[c] = palette_colour(c);
  const std::uint8_t* page = gfx.page_pixels(gfx.shown_page());
  std::uint8_t* p = out.rgb.data();
  for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i, p += 3)
    set_rgb(p, palette[page[i] & 7]);
}

void compose_screen(const Graphics& gfx, const TextScreen& text,
                    RgbImage& out) {
  compose_page(gfx, out);
  for (int row = 1; row <= TEXT_ROWS; ++row) {
    for (int column = 1; column <= TEXT_COLUMNS; ++column) {
      const TextCell& cell = text.cell(row, column);
      if (cell.part == 2) continue;  // drawn with the left half
      if (cell.part == 1 && column == TEXT_COLUMNS) continue;
      draw_cell(cell, row, column, out);
    }
  }
}

bool write_png(const std::string& path, const RgbImage& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() <
          static_cast<std::size_t>(image.width) * image.height * 3)
    return false;
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"),
                                             &std::fclose);
  if (!file) return false;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // libpng reports its errors by a long jump back to here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Dumps are written after every step of long key scripts: the fastest
  // settings keep them cheap (the pictures are large plain areas).
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    png_write_row(png, const_cast<png_bytep>(image.rgb.data() +
                                             static_cast<std::size_t>(y) *
                                                 image.width * 3));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  if (std::fflush(file.get()) != 0) return false;
  return std::fclose(file.release()) == 0;
}

}  // namespace wv
