// Byte classes shared by the two code page converters (glibc iconv on the
// desktop, generated tables in the page).
#pragma once

#include <cstddef>
#include <string>

namespace wv::text_bytes {

inline bool is_ascii(const std::string& text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

// Length of the UTF-8 sequence that starts with this byte (1 for a byte
// that cannot start one, so a bad byte is skipped alone).
inline std::size_t utf8_length(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

inline bool is_sjis_trail(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

}  // namespace wv::text_bytes
