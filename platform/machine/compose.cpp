#include "platform/machine/compose.h"

#include "platform/machine/font.h"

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

}  // namespace wv
