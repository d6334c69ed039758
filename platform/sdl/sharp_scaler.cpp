#include "platform/sdl/sharp_scaler.h"

#include <algorithm>
#include <climits>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// Four pixels of a and b mixed channel by channel, b by the weights / 256
// (16 bits a channel: w_lo for the first two pixels, w_hi for the others).
inline __m128i blend4(__m128i a, __m128i b, __m128i w_lo, __m128i w_hi) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(256);
  const __m128i half = _mm_set1_epi16(128);
  const __m128i lo = _mm_srli_epi16(
      _mm_add_epi16(
          _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero),
                                        _mm_sub_epi16(full, w_lo)),
                        _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), w_lo)),
          half),
      8);
  const __m128i hi = _mm_srli_epi16(
      _mm_add_epi16(
          _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero),
                                        _mm_sub_epi16(full, w_hi)),
                        _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), w_hi)),
          half),
      8);
  return _mm_packus_epi16(lo, hi);
}

inline __m128i load4(const void* p) {
  return _mm_loadu_si128(static_cast<const __m128i*>(p));
}
#endif

// A row of a and b mixed by weight / 256 (1..255): four pixels at a time
// where the processor has SSE2 (every x86-64 does).
void blend_rows(const std::uint32_t* a, const std::uint32_t* b,
                std::uint32_t weight, std::uint32_t* out, int count) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i w = _mm_set1_epi16(static_cast<short>(weight));
  for (; i + 4 <= count; i += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     blend4(load4(a + i), load4(b + i), w, w));
#endif
  for (; i < count; ++i) out[i] = blend(a[i], b[i], weight);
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
  // Below the scale a linear filter blurs edges over several pixels: the
  // prescale is at least the scale in both directions.
  if (src_w > 0 && src_h > 0)
    prescale = std::max(
        {prescale, (dst_w + src_w - 1) / src_w, (dst_h + src_h - 1) / src_h});
  columns_ = taps(src_w, dst_w, prescale);
  rows_ = taps(src_h, dst_h, prescale);
  spans(columns_, src_w, first_column_, last_column_);
  spans(rows_, src_h, first_row_, last_row_);
  region_start_.assign(static_cast<std::size_t>(std::max(0, src_w)),
                       static_cast<int>(columns_.size()));
  pure_.assign(region_start_.size(), 0);
  weight_.assign(region_start_.size() * 4 + 4, 0);
  blended_.assign(region_start_.size() + 4, 0);
  // Backwards, so that a source pixel no column shows starts where the
  // next one does.
  for (int c = static_cast<int>(columns_.size()) - 1; c >= 0; --c) {
    const Tap& t = columns_[static_cast<std::size_t>(c)];
    const auto i = static_cast<std::size_t>(t.index);
    region_start_[i] = c;
    if (t.weight)
      std::fill_n(&weight_[i * 4], 4, static_cast<std::uint16_t>(t.weight));
    else
      ++pure_[i];
  }
  for (std::size_t i = region_start_.size(); i-- > 1;)
    region_start_[i - 1] = std::min(region_start_[i - 1], region_start_[i]);
  // A region's pixels are written four at a time, past its end.
  for (auto& row : scratch_) row.assign(columns_.size() + 8, 0);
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
      return scratch_[k].data() + first;
    }
  }
  const int k = next_scratch_;
  next_scratch_ = 1 - k;
  scratch_row_[k] = row;
  const std::uint32_t* line =
      src + static_cast<std::ptrdiff_t>(row) * src_pitch;
  std::uint32_t* out = scratch_[k].data();
  const int from = columns_[static_cast<std::size_t>(first)].index;
  const int to = columns_[static_cast<std::size_t>(last)].index;
  // The blends of each source pixel with the next one, all at once (the
  // last pixel of the row has none).
  const int end = std::min(to, static_cast<int>(region_start_.size()) - 2);
  int i = from;
#if defined(__SSE2__)
  for (; i + 3 <= end; i += 4)
    _mm_storeu_si128(
        reinterpret_cast<__m128i*>(&blended_[i]),
        blend4(load4(line + i), load4(line + i + 1), load4(&weight_[4 * i]),
               load4(&weight_[4 * i + 8])));
#endif
  for (; i <= end; ++i) {
    const std::uint32_t w = weight_[4 * static_cast<std::size_t>(i)];
    blended_[i] = w ? blend(line[i], line[i + 1], w) : line[i];
  }
  // Then each source pixel over its region: its own colour (four columns
  // at a time, the rest written over by what follows), then its blend,
  // which the next region writes over when there is none.
  // (The tables are read through plain pointers: the stores below may
  // alias anything, as far as the compiler knows.)
  const int* region_start = region_start_.data();
  const int* pure = pure_.data();
  const std::uint32_t* blended = blended_.data();
  for (i = from; i <= to; ++i) {
    const int start = region_start[i];
    const int own = pure[i];
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi32(static_cast<int>(line[i]));
    int c = 0;
    do {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + start + c), v);
      c += 4;
    } while (c < own);
#else
    for (int c = 0; c < own; ++c) out[start + c] = line[i];
#endif
    out[start + own] = blended[i];
  }
  return scratch_[k].data() + first;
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
    blend_rows(a, b, static_cast<std::uint32_t>(t.weight), out, width);
  }
}

}  // namespace wv
