#include "platform/presentation/frame_composer.h"

#include <algorithm>

#include "platform/machine/font.h"

namespace wv {
namespace {

constexpr int CELL_WIDTH = SCREEN_WIDTH / TEXT_COLUMNS;  // 8
constexpr int CELL_HEIGHT = SCREEN_HEIGHT / TEXT_ROWS;   // 16

constexpr std::array<std::uint16_t, CELL_HEIGHT> NO_GLYPH{};

std::size_t slot_index(int row, int column) {
  return static_cast<std::size_t>((row - 1) * TEXT_COLUMNS + (column - 1));
}

}  // namespace

FrameComposer::FrameComposer(const std::array<std::uint32_t, 8>& palette)
    : pixels_(static_cast<std::size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT, 0) {
  // A page holds colour indices 0..7; a table over every byte value
  // spares the mask in the inner loop.
  for (std::size_t i = 0; i < lookup_.size(); ++i) lookup_[i] = palette[i & 7];
#if defined(WV_COMPOSE_AVX2)
  // The window's formats put each primary into a byte of its own (0xFF
  // when on); then a pixel is made from its colour's bits byte by byte.
  const std::uint32_t black = palette[0];
  std::uint32_t select = 0, on = 0;
  by_bytes_ = true;
  for (int bit = 1; bit <= 4; bit <<= 1) {
    const std::uint32_t pattern = palette[bit] ^ black;
    int byte = -1;
    for (int k = 0; k < 4; ++k)
      if (pattern == 0xFFu << (8 * k)) byte = k;
    if (byte < 0 || (on & pattern) != 0) by_bytes_ = false;
    select |= static_cast<std::uint32_t>(bit) << (8 * std::max(byte, 0));
    on |= pattern;
  }
  for (int c = 0; c < 8; ++c) {
    std::uint32_t built = black;
    for (int bit = 1; bit <= 4; bit <<= 1)
      if (c & bit) built |= palette[bit] ^ black;
    if (built != palette[c]) by_bytes_ = false;
  }
  select_word_ = select;
  primaries_word_ = on;
  avx2_ = by_bytes_ && __builtin_cpu_supports("avx2");
#endif
}

FrameComposer::Layer FrameComposer::layer_for(const TextCell& cell,
                                              int shift) const {
  Layer layer;
  if (cell.colour == 0) return layer;  // black text shows the graphics
  layer.rows = glyph_for(cell.code).rows;
  layer.shift = shift;
  layer.reverse = cell.colour >= 8;
  layer.reverse_mask = layer.reverse ? 0xFFFFFFFFu : 0;
  layer.ink = layer.reverse ? lookup_[0] : lookup_[cell.colour & 7];
  layer.paper = lookup_[cell.colour & 7];
  return layer;
}

// The layers in the order compose_screen draws them: a double-byte
// character of the cell to the left first (its right half), then the
// cell's own character. A right half, and a left half in the last column,
// draw nothing of their own.
FrameComposer::Slot FrameComposer::slot_for(const TextScreen& text, int row,
                                            int column) const {
  Slot slot;
  Layer* next = &slot.first;
  if (column > 1) {
    const TextCell& left = text.cell(row, column - 1);
    if (left.part == 1) {
      *next = layer_for(left, 0);
      if (next->rows) next = &slot.second;
    }
  }
  const TextCell& own = text.cell(row, column);
  if (own.part == 0 || (own.part == 1 && column < TEXT_COLUMNS))
    *next = layer_for(own, 8);
  // Nothing over the graphics: an empty glyph, so that every cell is
  // composed the same way.
  if (!slot.first.rows) slot.first.rows = NO_GLYPH.data();
  return slot;
}

PixelRect FrameComposer::update(const Graphics& gfx, const TextScreen& text) {
  const bool graphics_changed = !valid_ || &gfx != shown_gfx_ ||
                                gfx.version() != shown_gfx_version_ ||
                                gfx.shown_page() != shown_page_;
  if (!graphics_changed && &text == shown_text_ &&
      text.content_version() == shown_text_version_)
    return PixelRect{};
  shown_text_ = &text;
  shown_text_version_ = text.content_version();
  // Cells whose slot must be worked out again: a changed cell, and the
  // cell right of it (which may show its right half).
  std::array<bool, TEXT_ROWS * TEXT_COLUMNS> dirty{};
  bool any_dirty = false;
  for (int row = 1; row <= TEXT_ROWS; ++row) {
    for (int column = 1; column <= TEXT_COLUMNS; ++column) {
      const std::size_t i = slot_index(row, column);
      const TextCell& cell = text.cell(row, column);
      if (valid_ && cell == shown_cells_[i]) continue;
      shown_cells_[i] = cell;
      dirty[i] = true;
      if (column < TEXT_COLUMNS) dirty[i + 1] = true;
      any_dirty = true;
    }
  }
  const bool full = graphics_changed;
  if (!full && !any_dirty) return PixelRect{};

  const std::uint8_t* page = gfx.page_pixels(gfx.shown_page());
  int left = SCREEN_WIDTH, right = -1, top = SCREEN_HEIGHT, bottom = -1;
  for (int row = 1; row <= TEXT_ROWS; ++row) {
    int first = 0, last = -1;
    for (int column = 1; column <= TEXT_COLUMNS; ++column) {
      const std::size_t i = slot_index(row, column);
      if (!dirty[i]) continue;
      slots_[i] = slot_for(text, row, column);
      if (first == 0) first = column;
      last = column;
    }
    if (full) {
      first = 1;
      last = TEXT_COLUMNS;
    }
    if (last < first) continue;
#if defined(WV_COMPOSE_AVX2)
    if (avx2_)
      compose_rows_avx2(page, row, first, last);
    else
#endif
      compose_rows(page, row, first, last);
    left = std::min(left, (first - 1) * CELL_WIDTH);
    right = std::max(right, last * CELL_WIDTH);
    top = std::min(top, (row - 1) * CELL_HEIGHT);
    bottom = std::max(bottom, row * CELL_HEIGHT);
  }
  valid_ = true;
  shown_gfx_ = &gfx;
  shown_gfx_version_ = gfx.version();
  shown_page_ = gfx.shown_page();
  return PixelRect{left, top, right - left, bottom - top};
}

// Pixel rows of one text row, columns first..last (from 1): graphics
// through the palette, the glyph layers over them. Every cell takes the
// same steps, whatever it shows, so the loop runs without branching on
// the text.
void FrameComposer::compose_rows(const std::uint8_t* page, int text_row,
                                 int first_column, int last_column) {
  const Slot* slots = &slots_[slot_index(text_row, 1)];
  std::uint32_t* const pixels = pixels_.data();
  for (int y = 0; y < CELL_HEIGHT; ++y) {
    const int py = (text_row - 1) * CELL_HEIGHT + y;
    const std::size_t offset = static_cast<std::size_t>(py) * SCREEN_WIDTH;
    for (int column = first_column; column <= last_column; ++column) {
      const std::size_t x0 =
          offset + static_cast<std::size_t>(column - 1) * CELL_WIDTH;
      const Slot& slot = slots[column - 1];
      const std::uint8_t* src = page + x0;
      std::uint32_t* dst = pixels + x0;
      if (slot.second.rows) {
        compose_two_layers(slot, y, src, dst);
        continue;
      }
      const Layer& a = slot.first;
      const unsigned bits = (a.rows[y] >> a.shift) & 0xFFu;
      for (int x = 0; x < CELL_WIDTH; ++x) {
        const std::uint32_t base =
            (lookup_[src[x]] & ~a.reverse_mask) | (a.paper & a.reverse_mask);
        dst[x] = (bits & (0x80u >> x)) ? a.ink : base;
      }
    }
  }
}

#if defined(WV_COMPOSE_AVX2)
// compose_rows eight pixels a register, on processors that have AVX2 (the
// build targets every x86-64, so the choice is made when running).
__attribute__((target("avx2"))) void FrameComposer::compose_rows_avx2(
    const std::uint8_t* page, int text_row, int first_column, int last_column) {
  const Slot* slots = &slots_[slot_index(text_row, 1)];
  std::uint32_t* const pixels = pixels_.data();
  const __m256i select = _mm256_set1_epi32(static_cast<int>(select_word_));
  const __m256i primaries =
      _mm256_set1_epi32(static_cast<int>(primaries_word_));
  const __m256i black = _mm256_set1_epi32(static_cast<int>(lookup_[0]));
  const __m256i glyph_bits =
      _mm256_set_epi32(0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80);
  // Each of the eight colour bytes to all four bytes of its pixel.
  const __m256i spread =
      _mm256_set_epi8(7, 7, 7, 7, 6, 6, 6, 6, 5, 5, 5, 5, 4, 4, 4, 4, 3, 3, 3,
                      3, 2, 2, 2, 2, 1, 1, 1, 1, 0, 0, 0, 0);
  for (int y = 0; y < CELL_HEIGHT; ++y) {
    const int py = (text_row - 1) * CELL_HEIGHT + y;
    const std::size_t offset = static_cast<std::size_t>(py) * SCREEN_WIDTH;
    for (int column = first_column; column <= last_column; ++column) {
      const std::size_t x0 =
          offset + static_cast<std::size_t>(column - 1) * CELL_WIDTH;
      const Slot& slot = slots[column - 1];
      const std::uint8_t* src = page + x0;
      std::uint32_t* dst = pixels + x0;
      if (slot.second.rows) {
        compose_two_layers(slot, y, src, dst);
        continue;
      }
      const Layer& a = slot.first;
      const unsigned bits = (a.rows[y] >> a.shift) & 0xFFu;
      // The eight bytes in both halves, then spread (the shuffle works
      // within each half: the upper half takes bytes 4..7 of its copy).
      const __m128i eight =
          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src));
      __m256i v = _mm256_shuffle_epi8(_mm256_broadcastq_epi64(eight), spread);
      v = _mm256_cmpeq_epi8(_mm256_and_si256(v, select), select);
      v = _mm256_or_si256(_mm256_and_si256(v, primaries), black);
      const __m256i reverse =
          _mm256_set1_epi32(static_cast<int>(a.reverse_mask));
      v = _mm256_blendv_epi8(v, _mm256_set1_epi32(static_cast<int>(a.paper)),
                             reverse);
      const __m256i on = _mm256_cmpeq_epi32(
          _mm256_and_si256(_mm256_set1_epi32(static_cast<int>(bits)),
                           glyph_bits),
          glyph_bits);
      v = _mm256_blendv_epi8(v, _mm256_set1_epi32(static_cast<int>(a.ink)), on);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), v);
    }
  }
}
#endif

// Two characters over one cell: each layer over the one below.
void FrameComposer::compose_two_layers(const Slot& slot, int y,
                                       const std::uint8_t* src,
                                       std::uint32_t* dst) const {
  for (int x = 0; x < CELL_WIDTH; ++x) {
    std::uint32_t v = lookup_[src[x]];
    for (const Layer* l : {&slot.first, &slot.second}) {
      const unsigned bits = (l->rows[y] >> l->shift) & 0xFFu;
      if (bits & (0x80u >> x))
        v = l->ink;
      else if (l->reverse)
        v = l->paper;
    }
    dst[x] = v;
  }
}

}  // namespace wv
