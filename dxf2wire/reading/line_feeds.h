// Line feeds found and counted eight bytes at a time: DXF lines are
// short, and a call of memchr per line costs more than the scan.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace wv {

// The high bit of each byte of the eight at p that is a line feed (exact:
// no borrow runs into the next byte).
inline std::uint64_t line_feed_bits(const char* p) {
  constexpr std::uint64_t LOW_SEVEN = 0x7F7F7F7F7F7F7F7Full;
  constexpr std::uint64_t LINE_FEEDS = 0x0A0A0A0A0A0A0A0Aull;
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  const std::uint64_t x = word ^ LINE_FEEDS;
  return ~(((x & LOW_SEVEN) + LOW_SEVEN) | x | LOW_SEVEN);
}

// The first line feed in [p, end), null when there is none.
inline const char* find_line_feed(const char* p, const char* end) {
  for (; end - p >= 8; p += 8) {
    const std::uint64_t bits = line_feed_bits(p);
    if (bits != 0) return p + std::countr_zero(bits) / 8;  // little endian
  }
  for (; p != end; ++p) {
    if (*p == '\n') return p;
  }
  return nullptr;
}

// The number of line feeds in [p, end). The bits found are summed per
// byte lane (at most 255 words at a time), then the lanes added up.
inline std::size_t count_line_feeds(const char* p, const char* end) {
  constexpr int MOST_WORDS = 255;
  constexpr std::uint64_t EVEN_BYTES = 0x00FF00FF00FF00FFull;
  constexpr std::uint64_t LANES_16 = 0x0001000100010001ull;
  std::size_t count = 0;
  while (end - p >= 8) {
    std::uint64_t lanes = 0;
    for (int i = 0; i < MOST_WORDS && end - p >= 8; ++i, p += 8) {
      lanes += line_feed_bits(p) >> 7;
    }
    const std::uint64_t pairs =
        (lanes & EVEN_BYTES) + (lanes >> 8 & EVEN_BYTES);
    count += static_cast<std::size_t>((pairs * LANES_16) >> 48);
  }
  return count + static_cast<std::size_t>(std::count(p, end, '\n'));
}

}  // namespace wv
