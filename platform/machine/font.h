// Glyphs of the text plane from Debian's Shinonome 16-dot bitmap fonts
// (8 x 16 JIS X 0201, 16 x 16 JIS X 0208). font.cpp reads them with
// FreeType; it runs when building, in make_font_table, and the programs
// serve glyph_for from the table it writes (font_table.cpp), so that
// no font is opened or inflated when they start.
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
// The path of a font file that cannot be read, or nullptr when both are
// there: the glyph table's generator names it when it finds no glyphs.
const char* missing_font_file();

}  // namespace wv
