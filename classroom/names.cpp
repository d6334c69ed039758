/*
 * Checks names, class codes, PINs and report ids, makes new class codes and turns names into path
 * components. Name checks walk the text by code points through next_char; the other checks go byte
 * by byte, as what they accept is ASCII. The functions keep no state between calls.
 */
#include "classroom/names.h"

#include <sodium.h>

#include <cstdint>
#include <cstring>

namespace wv::cls {
namespace {

// Decodes one UTF-8 character at s[i]; false when the bytes are no valid
// UTF-8 (overlong forms and surrogates included).
bool next_char(const std::string& s, std::size_t& i, std::uint32_t& cp) {
  const auto byte = [&](std::size_t k) {
    return static_cast<unsigned char>(s[k]);
  };
  const unsigned char b = byte(i);
  // extra counts the continuation bytes, each adding six bits: E3 81 82 starts as 3, becomes 0xC1,
  // then 0x3042.
  int extra = 0;
  if (b < 0x80) {
    cp = b;
  } else if ((b & 0xE0) == 0xC0) {
    cp = b & 0x1F;
    extra = 1;
  } else if ((b & 0xF0) == 0xE0) {
    cp = b & 0x0F;
    extra = 2;
  } else if ((b & 0xF8) == 0xF0) {
    cp = b & 0x07;
    extra = 3;
  } else {
    return false;
  }
  if (i + extra >= s.size()) return false;
  for (int k = 1; k <= extra; ++k) {
    const unsigned char c = byte(i + k);
    if ((c & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Indexed by extra: C0 80 decodes to 0, below 0x80, and is refused as overlong.
  static constexpr std::uint32_t SMALLEST[] = {0, 0x80, 0x800, 0x10000};
  if (cp < SMALLEST[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return false;
  i += extra + 1;
  return true;
}

bool is_control(std::uint32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029;
}

}  // namespace

// The limit counts code points, not bytes, and 0x3000, the ideographic space, is as blank as a
// plain space.
bool is_valid_name(const std::string& name) {
  int count = 0;
  bool any_visible = false;
  for (std::size_t i = 0; i < name.size();) {
    std::uint32_t cp = 0;
    if (!next_char(name, i, cp) || is_control(cp)) return false;
    if (cp != ' ' && cp != 0x3000) any_visible = true;
    ++count;
  }
  return count >= 1 && count <= MAX_NAME_CHARS && any_visible;
}

std::optional<std::string> normalise_class_code(const std::string& typed) {
  std::string code;
  for (char c : typed) {
    if (c == ' ') continue;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // strchr also finds the terminating null, so a null byte needs its own test.
    if (c == '\0' || !std::strchr(CLASS_CODE_ALPHABET, c)) return std::nullopt;
    code += c;
  }
  if (code.size() != CLASS_CODE_LENGTH) return std::nullopt;
  return code;
}

// Drawn without modulo bias from 25 characters, about 244 million codes; whether a code is already
// in use is not checked here.
std::string new_class_code() {
  const std::size_t n = std::strlen(CLASS_CODE_ALPHABET);
  std::string code;
  for (int i = 0; i < CLASS_CODE_LENGTH; ++i)
    code += CLASS_CODE_ALPHABET[randombytes_uniform(static_cast<uint32_t>(n))];
  return code;
}

bool is_valid_pin(const std::string& pin) {
  if (pin.size() != PIN_DIGITS) return false;
  for (char c : pin)
    if (c < '0' || c > '9') return false;
  return true;
}

bool is_valid_report_id(const std::string& id) {
  constexpr std::size_t MAX_BYTES = 100;
  if (id.empty() || id.size() > MAX_BYTES) return false;
  for (char c : id)
    if (c <= ' ' || c > '~') return false;
  return true;
}

std::string safe_path_component(const std::string& name) {
  std::string out;
  // Unsigned, since as negative chars the bytes of UTF-8 letters would count as below 0x20 and
  // turn into underscores.
  for (unsigned char c : name) {
    const bool special = c < 0x20 || c == 0x7F || c == '/' || c == '\\' ||
                         c == ':' || c == '*' || c == '?' || c == '"' ||
                         c == '<' || c == '>' || c == '|';
    out += special ? '_' : static_cast<char>(c);
  }
  // No leading dots (hidden files, "." and "..") and no trailing blanks or
  // dots (which some systems drop).
  while (!out.empty() && out.front() == '.') out.front() = '_';
  // One replacement ends each loop: ".." becomes "_." and then "__".
  while (!out.empty() && (out.back() == ' ' || out.back() == '.'))
    out.back() = '_';
  if (out.empty()) out.push_back('_');
  return out;
}

}  // namespace wv::cls
