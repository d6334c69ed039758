// The composed screen image: the shown graphics page with the text plane
// over it, as the monitor shows it, in the eight-colour palette.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/machine/graphics.h"
#include "platform/machine/text_screen.h"

namespace wv {

// RGB of the eight colours: 0 #000000, 1 #0000FF, 2 #00FF00, 3 #00FFFF,
// 4 #FF0000, 5 #FF00FF, 6 #FFFF00, 7 #FFFFFF.
struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};
Rgb palette_colour(int colour);

// 640 x 400 RGB, row by row, 3 bytes a pixel.
struct RgbImage {
  int width = SCREEN_WIDTH;
  int height = SCREEN_HEIGHT;
  std::vector<std::uint8_t> rgb;
};

// A text cell in colour 0 shows the graphics under it; 1..7 draw the glyph
// in that colour over the graphics; 8..15 fill the cell with the colour and
// draw the glyph black. Glyphs come from the Shinonome 16-dot fonts.
void compose_screen(const Graphics& gfx, const TextScreen& text, RgbImage& out);
// The shown page alone.
void compose_page(const Graphics& gfx, RgbImage& out);

}  // namespace wv
