// A picture of 32-bit pixels scaled by a fractional factor, sharp: the
// look of the sharp-bilinear filters of emulators (each pixel made
// prescale x prescale with nearest neighbour, that picture filtered
// linearly down to the size wanted), computed in one step. Every output
// pixel is the nearest source pixel, except the one output pixel (of a row
// or a column) where two source pixels meet, which blends the two by the
// linear filter's weight. The weights of every output column and row are
// worked out once per size; a changed part of the source is scaled again
// on its own.
//
// The pixels may be of any format that keeps each channel in a byte of its
// own (XRGB8888, ARGB8888, ...): channels are blended byte by byte.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/presentation/frame_composer.h"

namespace wv {

class SharpScaler {
 public:
  // A source of src_w x src_h pixels to an output of dst_w x dst_h, through
  // the whole factor prescale (taken up to the scale when below it; the
  // next whole factor above the scale is the usual choice, a larger one
  // comes nearer to nearest neighbour).
  void set_size(int src_w, int src_h, int dst_w, int dst_h, int prescale);
  int dst_w() const { return static_cast<int>(columns_.size()); }
  int dst_h() const { return static_cast<int>(rows_.size()); }

  // The output pixels that show any of the source rectangle changed.
  PixelRect affected(const PixelRect& changed) const;
  // The output rectangle out_rect from the source (row by row, src_pitch
  // pixels a row). out points at out_rect's top-left pixel, out_pitch
  // pixels a row.
  void scale(const std::uint32_t* src, int src_pitch, const PixelRect& out_rect,
             std::uint32_t* out, int out_pitch);

  // Where one output pixel of a row (or column) takes its colour from: the
  // source pixel index, blended with the next one by weight / 256 (0: not
  // blended).
  struct Tap {
    int index = 0;
    int weight = 0;
  };
  // The taps of dst output pixels from src source pixels through prescale.
  static std::vector<Tap> taps(int src, int dst, int prescale);

 private:
  const std::uint32_t* scaled_row(const std::uint32_t* src, int src_pitch,
                                  int row, int first, int last);

  std::vector<Tap> columns_, rows_;
  // The columns by source pixel, for scaling a row without a branch per
  // column: source pixel i shows in the columns from region_start_[i],
  // its own colour in the first pure_[i] of them, then (when weight_[i]
  // is not 0) one column that blends it with pixel i + 1.
  std::vector<int> region_start_, pure_;
  // Four copies of each weight, one per channel (16 bits each).
  std::vector<std::uint16_t> weight_;
  std::vector<std::uint32_t> blended_;  // of the row being scaled
  // Per source pixel: the first and last output pixel that reads it.
  std::vector<int> first_column_, last_column_, first_row_, last_row_;
  // Source rows scaled across, for the output rows being made: the two
  // rows last scaled (a blended output row needs two). Indexed by output
  // column, with room for a few more.
  std::vector<std::uint32_t> scratch_[2];
  int scratch_row_[2] = {-1, -1};
  int next_scratch_ = 0;
};

}  // namespace wv
