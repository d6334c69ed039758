// The monitor image for a window: the shown graphics page with the text
// plane over it, in 32-bit pixels of the window's own format, kept from
// frame to frame. A frame whose graphics did not change recomposes only the
// text cells that did. The picture is the one compose_screen gives (the
// dumps' PNG), pixel for pixel.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define WV_COMPOSE_AVX2 1
#include <immintrin.h>
#endif

#include "platform/machine/graphics.h"
#include "platform/machine/text_screen.h"

namespace wv {

// A rectangle of screen pixels; empty when w or h is 0.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
};

class FrameComposer {
 public:
  // palette[c]: the window's pixel value of colour c (0..7).
  explicit FrameComposer(const std::array<std::uint32_t, 8>& palette);

  // Bring the image up to the screen. Returns the rectangle whose pixels
  // were composed again (empty when nothing changed).
  PixelRect update(const Graphics& gfx, const TextScreen& text);
  // Compose everything again at the next update (the window lost its
  // picture, or the palette's format changed).
  void invalidate() { valid_ = false; }

  // SCREEN_WIDTH x SCREEN_HEIGHT pixels, row by row.
  const std::uint32_t* pixels() const { return pixels_.data(); }
  static constexpr int PITCH_BYTES = SCREEN_WIDTH * 4;

 private:
  // What shows in one 8 x 16 cell of the screen: up to two glyph layers
  // over the graphics (the right half of a double-byte character from the
  // left, then the cell's own character). The first layer is always there
  // (an empty glyph when the cell shows the graphics only).
  struct Layer {
    const std::uint16_t* rows = nullptr;  // 16 glyph rows, nullptr: none
    int shift = 8;                        // 8: left half, 0: right half
    std::uint32_t ink = 0;
    std::uint32_t paper = 0;
    bool reverse = false;
    std::uint32_t reverse_mask = 0;  // all ones with reverse
  };
  struct Slot {
    Layer first, second;
  };

  Slot slot_for(const TextScreen& text, int row, int column) const;
  Layer layer_for(const TextCell& cell, int shift) const;
  void compose_two_layers(const Slot& slot, int y, const std::uint8_t* src,
                          std::uint32_t* dst) const;
#if defined(WV_COMPOSE_AVX2)
  void compose_rows_avx2(const std::uint8_t* page, int text_row,
                         int first_column, int last_column);
  bool avx2_ = false;
#endif
  void compose_rows(const std::uint8_t* page, int text_row, int first_column,
                    int last_column);

  std::array<std::uint32_t, 256> lookup_{};  // page byte -> pixel
#if defined(WV_COMPOSE_AVX2)
  // Each primary has a byte of its own in the window's pixels: the bit of
  // the colour each byte carries, and the bits that make up the primaries.
  bool by_bytes_ = false;
  std::uint32_t select_word_ = 0, primaries_word_ = 0;
#endif
  std::vector<std::uint32_t> pixels_;
  std::array<Slot, TEXT_ROWS * TEXT_COLUMNS> slots_{};
  std::array<TextCell, TEXT_ROWS * TEXT_COLUMNS> shown_cells_{};
  bool valid_ = false;
  const Graphics* shown_gfx_ = nullptr;
  std::uint64_t shown_gfx_version_ = 0;
  int shown_page_ = -1;
  const TextScreen* shown_text_ = nullptr;
  std::uint64_t shown_text_version_ = 0;
};

}  // namespace wv
