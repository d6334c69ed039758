// Code page 932 in the page build, whose C library has no iconv for it:
// the same conversions as platform/machine/sjis.cpp, from tables generated at
// build time out of glibc's iconv (page/gen/make_sjis_table), with the same
// handling of characters and bytes that have no counterpart.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/machine/sjis.h"
#include "platform/machine/text_bytes.h"

namespace wv {
namespace {

constexpr std::uint16_t NO_CHARACTER = 0xFFFF;

#include "sjis_codes.inc"

using text_bytes::append_utf8;
using text_bytes::is_ascii;
using text_bytes::is_sjis_trail;
using text_bytes::utf8_length;

// The code point of the length bytes at text[i], or false when they are
// not one well-formed UTF-8 character (overlong forms and surrogates are
// not).
bool decode_utf8(const std::string& text, std::size_t i, std::size_t length,
                 char32_t& c) {
  const auto byte = [&](std::size_t k) {
    return static_cast<unsigned char>(text[i + k]);
  };
  if (length == 1) {
    c = byte(0);
    return c < 0x80;
  }
  static const unsigned char LEAD_BITS[] = {0, 0, 0x1F, 0x0F, 0x07};
  c = byte(0) & LEAD_BITS[length];
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return false;
    c = c << 6 | (byte(k) & 0x3F);
  }
  static const char32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < SMALLEST[length] || c > 0x10FFFF) return false;
  return !(c >= 0xD800 && c <= 0xDFFF);
}

// The index of key in the sorted table, or -1.
template <std::size_t N>
long find(const std::uint16_t (&table)[N], unsigned key) {
  const std::uint16_t* end = table + N;
  const std::uint16_t* at = std::lower_bound(table, end, key);
  return (at == end || *at != key) ? -1 : at - table;
}

}  // namespace

bool is_sjis_lead(std::uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

std::string utf8_to_sjis(const std::string& utf8) {
  if (is_ascii(utf8)) return utf8;
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t needed = utf8_length(static_cast<unsigned char>(utf8[i]));
    const std::size_t length = std::min(needed, utf8.size() - i);
    char32_t c = 0;
    long at = -1;
    const bool whole = length == needed && decode_utf8(utf8, i, length, c);
    if (whole && c <= 0xFFFF)
      at = find(REVERSE_CHARACTERS, static_cast<unsigned>(c));
    if (whole && c >= DROPPED_FIRST && c <= DROPPED_LAST) {
      // glibc drops the tag characters
    } else if (at < 0) {
      out += '?';  // no code, or a broken sequence
    } else if (REVERSE_CODES[at] > 0xFF) {
      out += static_cast<char>(REVERSE_CODES[at] >> 8);
      out += static_cast<char>(REVERSE_CODES[at] & 0xFF);
    } else {
      out += static_cast<char>(REVERSE_CODES[at]);
    }
    i += length;
  }
  return out;
}

std::string sjis_to_utf8(const std::string& sjis) {
  if (is_ascii(sjis)) return sjis;
  static const char REPLACEMENT[] = "\xEF\xBF\xBD";  // U+FFFD
  std::string out;
  std::size_t i = 0;
  while (i < sjis.size()) {
    const auto byte = static_cast<unsigned char>(sjis[i]);
    if (SINGLE_TO_UNICODE[byte] != NO_CHARACTER) {
      append_utf8(out, SINGLE_TO_UNICODE[byte]);
      ++i;
      continue;
    }
    const bool has_next = i + 1 < sjis.size();
    const auto next = has_next ? static_cast<unsigned char>(sjis[i + 1]) : 0u;
    if (has_next) {
      const long at = find(PAIR_CODES, byte << 8 | next);
      if (at >= 0) {
        append_utf8(out, PAIR_CHARACTERS[at]);
        i += 2;
        continue;
      }
    }
    // A lead byte with a proper trail byte is one unknown character;
    // anything else is one bad byte.
    out += REPLACEMENT;
    i += (has_next && is_sjis_lead(byte) && is_sjis_trail(next)) ? 2 : 1;
  }
  return out;
}

int text_cells(const std::string& utf8) {
  return static_cast<int>(utf8_to_sjis(utf8).size());
}

}  // namespace wv
