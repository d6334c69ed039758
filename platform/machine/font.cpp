#include "platform/machine/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <vector>

namespace wv {
namespace {

// Debian's xfonts-shinonome: the 8 x 16 JIS X 0201 font (ASCII with yen
// sign and overline, and the half-width katakana) and the 16 x 16 JIS X
// 0208 font. Absolute paths, so the program starts from any directory.
constexpr const char* HALF_WIDTH_FONT =
    "/usr/share/fonts/X11/misc/shnm8x16r.pcf.gz";
constexpr const char* FULL_WIDTH_FONT =
    "/usr/share/fonts/X11/misc/shnmk16.pcf.gz";

constexpr int GLYPH_HEIGHT = 16;
constexpr int JIS_ROWS = 94;

// A Shift-JIS double-byte code as the JIS X 0208 code (0x2121..0x7E7E)
// the font is indexed by, or 0 when it has none.
unsigned sjis_to_jis(std::uint16_t sjis_code) {
  unsigned lead = sjis_code >> 8, trail = sjis_code & 0xFF;
  if (trail < 0x40 || trail == 0x7F || trail > 0xFC) return 0;
  if (lead >= 0x81 && lead <= 0x9F)
    lead -= 0x70;
  else if (lead >= 0xE0 && lead <= 0xEF)
    lead -= 0xB0;
  else
    return 0;  // single byte, or the user-defined and extension rows
  unsigned row = lead * 2, cell;
  if (trail >= 0x9F) {
    cell = trail - 0x7E;
  } else {
    --row;
    cell = trail - (trail >= 0x80 ? 0x20 : 0x1F);
  }
  return row << 8 | cell;
}

class FontStore {
 public:
  FontStore() {
    if (FT_Init_FreeType(&library_) != 0) {
      library_ = nullptr;
      return;
    }
    half_ = open(HALF_WIDTH_FONT);
    full_ = open(FULL_WIDTH_FONT);
  }
  ~FontStore() {
    if (half_) FT_Done_Face(half_);
    if (full_) FT_Done_Face(full_);
    if (library_) FT_Done_FreeType(library_);
  }
  FontStore(const FontStore&) = delete;
  FontStore& operator=(const FontStore&) = delete;

  const char* missing() const {
    if (!half_) return HALF_WIDTH_FONT;
    if (!full_) return FULL_WIDTH_FONT;
    return nullptr;
  }

  const Glyph& single(std::uint8_t code) {
    if (!single_loaded_[code]) {
      single_loaded_[code] = true;
      render(half_, code, 8, single_[code]);
    }
    return single_[code];
  }

  const Glyph& double_byte(std::uint16_t sjis_code) {
    const unsigned jis = sjis_to_jis(sjis_code);
    if (jis == 0) return empty_wide_;
    const std::size_t index =
        ((jis >> 8) - 0x21) * JIS_ROWS + ((jis & 0xFF) - 0x21);
    if (!double_loaded_[index]) {
      double_loaded_[index] = true;
      render(full_, jis, 16, double_[index]);
    }
    return double_[index];
  }

 private:
  FT_Face open(const char* path) {
    if (!library_) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(library_, path, 0, &face) != 0) return nullptr;
    // The PCF fonts carry one charmap in their own encoding (no Unicode),
    // which FreeType does not select by itself.
    if (face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
    if (face->num_fixed_sizes > 0) FT_Select_Size(face, 0);
    return face;
  }

  static void render(FT_Face face, unsigned code, int width, Glyph& glyph) {
    glyph.width = width;
    if (!face) return;
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0) return;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
      return;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return;
    const int ascent = face->size
                           ? static_cast<int>(face->size->metrics.ascender >> 6)
                           : GLYPH_HEIGHT - 2;
    const int top = ascent - slot->bitmap_top;
    for (unsigned r = 0; r < bitmap.rows; ++r) {
      const int row = top + static_cast<int>(r);
      if (row < 0 || row >= GLYPH_HEIGHT) continue;
      const unsigned char* line =
          bitmap.buffer + static_cast<long>(r) * bitmap.pitch;
      for (unsigned c = 0; c < bitmap.width; ++c) {
        const int column = slot->bitmap_left + static_cast<int>(c);
        if (column < 0 || column >= width) continue;
        if (line[c / 8] & (0x80 >> (c % 8)))
          glyph.rows[row] |= static_cast<std::uint16_t>(0x8000 >> column);
      }
    }
  }

  FT_Library library_ = nullptr;
  FT_Face half_ = nullptr;
  FT_Face full_ = nullptr;
  std::array<Glyph, 256> single_{};
  std::array<bool, 256> single_loaded_{};
  std::vector<Glyph> double_ =
      std::vector<Glyph>(JIS_ROWS * JIS_ROWS, Glyph{16, {}});
  std::vector<bool> double_loaded_ =
      std::vector<bool>(JIS_ROWS * JIS_ROWS, false);
  Glyph empty_wide_{16, {}};
};

FontStore& fonts() {
  // Opened on first use, kept for the run.
  static FontStore store;
  return store;
}

}  // namespace

const char* missing_font_file() { return fonts().missing(); }

const Glyph& glyph_for(std::uint16_t sjis_code) {
  if (sjis_code <= 0xFF)
    return fonts().single(static_cast<std::uint8_t>(sjis_code));
  return fonts().double_byte(sjis_code);
}

}  // namespace wv
