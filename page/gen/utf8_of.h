// The UTF-8 bytes of one code point, for the table generator and the probe
// that checks the tables.
#pragma once

#include <string>

#include "platform/machine/text_bytes.h"

inline std::string utf8_of(char32_t c) {
  std::string s;
  wv::text_bytes::append_utf8(s, c);
  return s;
}
