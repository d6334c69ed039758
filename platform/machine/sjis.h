// Conversion between the UTF-8 of the source and the Shift-JIS (code page
// 932) of the text plane, model files and key codes.
#pragma once

#include <cstdint>
#include <string>

namespace wv {

// UTF-8 to code page 932 bytes; a character without a code becomes "?".
std::string utf8_to_sjis(const std::string& utf8);
// Code page 932 bytes to UTF-8; a byte sequence without a character
// becomes U+FFFD.
std::string sjis_to_utf8(const std::string& sjis);
// True when the byte starts a double-byte character (81..9F, E0..FC).
bool is_sjis_lead(std::uint8_t byte);
// Number of cells a UTF-8 text takes on the text plane (its Shift-JIS bytes).
int text_cells(const std::string& utf8);

}  // namespace wv
