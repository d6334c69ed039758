// glyph_for in the page build: the glyphs come from a table generated at
// build time from the desktop font code (platform/machine/gen/make_font_table),
// so the page shows exactly the cells the desktop program shows.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/machine/font.h"

namespace wv {
namespace {

#include "font_glyphs.inc"

const Glyph EMPTY_WIDE{16, {}};

}  // namespace

const Glyph& glyph_for(std::uint16_t sjis_code) {
  if (sjis_code <= 0xFF) return SINGLE_GLYPHS[sjis_code];
  const std::uint16_t* end = DOUBLE_CODES + DOUBLE_COUNT;
  const std::uint16_t* found = std::lower_bound(DOUBLE_CODES, end, sjis_code);
  if (found == end || *found != sjis_code) return EMPTY_WIDE;
  return DOUBLE_GLYPHS[found - DOUBLE_CODES];
}

}  // namespace wv
