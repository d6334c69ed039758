#include "platform/sharp_scaler.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace wv {
namespace {

// a and b mixed byte by byte, b by weight / 256 (1..255): two channels at
// a time, each in 16 bits of its own, rounded to the nearest.
inline std::uint32_t blend(std::uint32_t a, std::uint32_t b,
                           std::uint32_t weight) {
  const std::uint32_t keep = 256 - weight;
  const std::uint32_t even =
      (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight + 0x00800080u) >>
       8) &
      0x00FF00FFu;
  const std::uint32_t odd = (((a >> 8) & 0x00FF00FFu) * keep +
                             ((b >> 8) & 0x00FF00FFu) * weight + 0x00800080u) &
                            0xFF00FF00u;
  return even | odd;
}

// Which output pixels read each source pixel.
void spans(const std::vector<SharpScaler::Tap>& taps, int src,
           std::vector<int>& first, std::vector<int>& last) {
  first.assign(static_cast<std::size_t>(src), INT_MAX);
  last.assign(static_cast<std::size_t>(src), -1);
  for (int d = 0; d < static_cast<int>(taps.size()); ++d) {
    const SharpScaler::Tap& t = taps[static_cast<std::size_t>(d)];
    for (int i = t.index; i <= t.index + (t.weight ? 1 : 0); ++i) {
      first[static_cast<std::size_t>(i)] =
          std::min(first[static_cast<std::size_t>(i)], d);
      last[static_cast<std::size_t>(i)] = d;
    }
  }
}

// The output range that reads any of source pixels [from, from + count).
bool span_of(const std::vector<int>& first, const std::vector<int>& last,
             int from, int count, int& lo, int& hi) {
  lo = INT_MAX;
  hi = -1;
  const int end = std::min(from + count, static_cast<int>(first.size()));
  for (int i = std::max(0, from); i < end; ++i) {
    lo = std::min(lo, first[static_cast<std::size_t>(i)]);
    hi = std::max(hi, last[static_cast<std::size_t>(i)]);
  }
  return hi >= lo;
}

}  // namespace

// Output pixel d samples the prescaled line (src * prescale pixels) at its
// middle, (d + 1/2) * src * prescale / dst - 1/2, between two prescaled
// pixels (the ends held), as a linear filter does. The two are different
// source pixels only where a source pixel ends; elsewhere the output pixel
// is the source pixel itself. Worked in whole numbers: the position in
// units of 1 / (2 dst) of a prescaled pixel.
std::vector<SharpScaler::Tap> SharpScaler::taps(int src, int dst,
                                                int prescale) {
  std::vector<Tap> out(static_cast<std::size_t>(std::max(0, dst)));
  if (src <= 0 || dst <= 0) return out;
  prescale = std::max(1, prescale);
  const long long line = static_cast<long long>(src) * prescale;
  const long long unit = 2LL * dst;
  for (int d = 0; d < dst; ++d) {
    Tap& tap = out[static_cast<std::size_t>(d)];
    const long long pos = (2LL * d + 1) * line - dst;
    if (pos < 0) continue;  // before the first pixel's middle: held
    const long long left = pos / unit;
    const long long fraction = pos % unit;
    tap.index = static_cast<int>(std::min(left, line - 1) / prescale);
    if (left + 1 >= line) continue;  // past the last pixel's middle: held
    if ((left + 1) / prescale == tap.index) continue;
    const long long weight = (fraction * 256 + dst) / unit;
    if (weight >= 256)
      ++tap.index;
    else
      tap.weight = static_cast<int>(weight);
  }
  return out;
}

void SharpScaler::set_size(int src_w, int src_h, int dst_w, int dst_h,
                           int prescale) {
  columns_ = taps(src_w, dst_w, prescale);
  rows_ = taps(src_h, dst_h, prescale);
  spans(columns_, src_w, first_column_, last_column_);
  spans(rows_, src_h, first_row_, last_row_);
  for (auto& row : scratch_) row.assign(columns_.size(), 0);
}

PixelRect SharpScaler::affected(const PixelRect& changed) const {
  if (changed.empty()) return PixelRect{};
  int x0, x1, y0, y1;
  if (!span_of(first_column_, last_column_, changed.x, changed.w, x0, x1) ||
      !span_of(first_row_, last_row_, changed.y, changed.h, y0, y1))
    return PixelRect{};
  return PixelRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Source row `row` scaled across, output columns first..last, kept for
// the next output row that needs it.
const std::uint32_t* SharpScaler::scaled_row(const std::uint32_t* src,
                                             int src_pitch, int row, int first,
                                             int last) {
  for (int k = 0; k < 2; ++k) {
    if (scratch_row_[k] == row) {
      next_scratch_ = 1 - k;  // the other one goes first
      return scratch_[k].data();
    }
  }
  const int k = next_scratch_;
  next_scratch_ = 1 - k;
  scratch_row_[k] = row;
  const std::uint32_t* line =
      src + static_cast<std::ptrdiff_t>(row) * src_pitch;
  std::uint32_t* out = scratch_[k].data();
  const Tap* taps = columns_.data();
  for (int c = first; c <= last; ++c) {
    const Tap& t = taps[c];
    const std::uint32_t a = line[t.index];
    *out++ = t.weight ? blend(a, line[t.index + 1],
                              static_cast<std::uint32_t>(t.weight))
                      : a;
  }
  return scratch_[k].data();
}

void SharpScaler::scale(const std::uint32_t* src, int src_pitch,
                        const PixelRect& out_rect, std::uint32_t* out,
                        int out_pitch) {
  const int x0 = std::max(0, out_rect.x);
  const int x1 = std::min(dst_w(), out_rect.x + out_rect.w) - 1;
  const int y0 = std::max(0, out_rect.y);
  const int y1 = std::min(dst_h(), out_rect.y + out_rect.h) - 1;
  if (x1 < x0 || y1 < y0) return;
  out += (y0 - out_rect.y) * static_cast<std::ptrdiff_t>(out_pitch) +
         (x0 - out_rect.x);
  // Rows scaled across before were for other columns.
  scratch_row_[0] = scratch_row_[1] = -1;
  const int width = x1 - x0 + 1;
  const std::size_t bytes = static_cast<std::size_t>(width) * 4;
  for (int y = y0; y <= y1; ++y, out += out_pitch) {
    const Tap& t = rows_[static_cast<std::size_t>(y)];
    const std::uint32_t* a = scaled_row(src, src_pitch, t.index, x0, x1);
    if (!t.weight) {
      std::memcpy(out, a, bytes);
      continue;
    }
    const std::uint32_t* b = scaled_row(src, src_pitch, t.index + 1, x0, x1);
    const auto weight = static_cast<std::uint32_t>(t.weight);
    for (int i = 0; i < width; ++i) out[i] = blend(a[i], b[i], weight);
  }
}

}  // namespace wv
