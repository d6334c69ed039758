// Glyphs of the text plane from Debian's Shinonome 16-dot bitmap fonts
// (8 x 16 JIS X 0201, 16 x 16 JIS X 0208), read once with FreeType.
#pragma once

#include <cstdint>

namespace wv {

// One glyph: 16 rows, bit 15 the leftmost pixel; width 8 or 16.
struct Glyph {
  int width = 8;
  std::uint16_t rows[16] = {};
};

// Glyph of a Shift-JIS code (single byte, or double byte as lead * 256 +
// trail). Unknown codes and a missing font give an empty glyph.
const Glyph& glyph_for(std::uint16_t sjis_code);
// The path of a font file that cannot be read (the screens would show no
// text), or nullptr when both are there.
const char* missing_font_file();

}  // namespace wv
