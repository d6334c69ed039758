#include "drawing/shown_bytes.h"

#include <cstdio>

#include "platform/machine/text_bytes.h"

namespace wv {

std::string with_stray_bytes_shown(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = text_bytes::utf8_sequence(text, i);
    if (length > 0) {
      out.append(text, i, length);
      i += length;
      continue;
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X",
                  static_cast<unsigned char>(text[i]));
    out += hex;
    ++i;
  }
  return out;
}

}  // namespace wv
