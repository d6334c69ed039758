#include "storage/task_name.h"

#include <cstdint>

#include "platform/machine/text_bytes.h"

namespace wv {
namespace {

using text_bytes::append_utf8;

// U+FF61..U+FF9F, the half-width forms, as their full-width characters.
constexpr char32_t HALF_WIDTH_FIRST = 0xFF61, HALF_WIDTH_LAST = 0xFF9F;
constexpr char32_t FULL_OF_HALF[] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5,
    0x30A7, 0x30A9, 0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4,
    0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5,
    0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8,
    0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8,
    0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8,
    0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C};
constexpr char32_t VOICED_MARK = 0x309B, SEMI_VOICED_MARK = 0x309C;
constexpr char32_t COMBINING_VOICED_MARK = 0x3099,
                   COMBINING_SEMI_VOICED_MARK = 0x309A;
// The full-width ASCII forms U+FF01..U+FF5E are ASCII + this.
constexpr char32_t FULL_WIDTH_ASCII_FIRST = 0xFF01,
                   FULL_WIDTH_ASCII_LAST = 0xFF5E;
constexpr char32_t FULL_WIDTH_ASCII_OFFSET = 0xFF01 - 0x21;
// A code point that stands for a byte that starts no UTF-8 character.
constexpr char32_t STRAY_BYTE = 0x110000;

// The kana with the voiced mark: カ..チ (every other code point) and ツ テ ト
// take it as their next code point, ハ ヒ フ ヘ ホ as well and the
// semi-voiced mark as the one after; ウ becomes ヴ. 0 for any other pair.
char32_t joined(char32_t kana, char32_t mark) {
  const bool ka_to =
      (kana >= 0x30AB && kana <= 0x30C1 && (kana - 0x30AB) % 2 == 0) ||
      kana == 0x30C4 || kana == 0x30C6 || kana == 0x30C8;
  const bool ha_ho =
      kana >= 0x30CF && kana <= 0x30DB && (kana - 0x30CF) % 3 == 0;
  if (mark == VOICED_MARK) {
    if (ka_to || ha_ho) return kana + 1;
    if (kana == 0x30A6) return 0x30F4;
  } else if (mark == SEMI_VOICED_MARK && ha_ho) {
    return kana + 2;
  }
  return 0;
}

// The code point at pos and its length in bytes; STRAY_BYTE (length 1)
// for a byte that starts no well-formed UTF-8 character.
char32_t code_point_at(const std::string& s, std::size_t pos,
                       std::size_t& length) {
  const auto byte = [&](std::size_t i) {
    return static_cast<std::uint8_t>(s[i]);
  };
  const std::uint8_t b = byte(pos);
  length = 1;
  if (b < 0x80) return b;
  int extra = 0;
  char32_t c = 0, least = 0;
  if ((b & 0xE0) == 0xC0) {
    extra = 1, c = b & 0x1F, least = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2, c = b & 0x0F, least = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3, c = b & 0x07, least = 0x10000;
  } else {
    return STRAY_BYTE;
  }
  for (int i = 1; i <= extra; ++i) {
    if (pos + i >= s.size() || (byte(pos + i) & 0xC0) != 0x80)
      return STRAY_BYTE;
    c = (c << 6) | (byte(pos + i) & 0x3F);
  }
  if (c < least || c > 0x10FFFF) return STRAY_BYTE;
  length = 1 + extra;
  return c;
}

}  // namespace

std::string folded_name(const std::string& utf8) {
  std::string out;
  char32_t last = 0;        // the last full-width kana written
  std::size_t last_at = 0;  // where it starts in out
  for (std::size_t pos = 0; pos < utf8.size();) {
    std::size_t length = 1;
    char32_t c = code_point_at(utf8, pos, length);
    if (c == STRAY_BYTE) {
      out += utf8[pos];
      pos += 1;
      last = 0;
      continue;
    }
    pos += length;
    if (c >= HALF_WIDTH_FIRST && c <= HALF_WIDTH_LAST)
      c = FULL_OF_HALF[c - HALF_WIDTH_FIRST];
    else if (c >= FULL_WIDTH_ASCII_FIRST && c <= FULL_WIDTH_ASCII_LAST)
      c -= FULL_WIDTH_ASCII_OFFSET;
    if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';
    // The combining marks U+3099, U+309A as the spacing ones.
    if (c == COMBINING_VOICED_MARK) c = VOICED_MARK;
    if (c == COMBINING_SEMI_VOICED_MARK) c = SEMI_VOICED_MARK;
    if ((c == VOICED_MARK || c == SEMI_VOICED_MARK) && last != 0) {
      const char32_t mark = c;
      if (const char32_t j = joined(last, mark)) {
        out.resize(last_at);
        append_utf8(out, j);
        last = 0;
        continue;
      }
    }
    last_at = out.size();
    last = c;
    append_utf8(out, c);
  }
  return out;
}

bool is_task_name(const State& st, const std::string& name) {
  return !st.exercise.task_name.empty() && !name.empty() &&
         folded_name(name) == folded_name(st.exercise.task_name);
}

}  // namespace wv
