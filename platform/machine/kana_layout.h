// The kana layout of the PC-98 keyboard (the JIS kana arrangement): which
// half-width katakana code (Shift-JIS, 0xA1..0xDF) each key of the main
// block gives in kana mode, without and with SHIFT. Keys are named by the
// character they carry on a US keyboard at the same place ('q', '1', '['),
// which is how SDL and the browser name physical key positions; '\\' is the
// key left of RETURN, '_' the extra key left of the right SHIFT and '|' the
// yen key of a Japanese keyboard. Shared by the window and the page backends.
#pragma once

#include <cstdint>

namespace wv {

struct KanaKey {
  char key;              // the US character at this position
  std::uint8_t plain;    // the kana without SHIFT
  std::uint8_t shifted;  // the kana with SHIFT (small kana, punctuation)
};

inline constexpr KanaKey KANA_LAYOUT[] = {
    // Number row: ﾇ ﾌ ｱ ｳ ｴ ｵ ﾔ ﾕ ﾖ ﾜ ﾎ ﾍ ｰ
    {'1', 0xC7, 0xC7},
    {'2', 0xCC, 0xCC},
    {'3', 0xB1, 0xA7},
    {'4', 0xB3, 0xA9},
    {'5', 0xB4, 0xAA},
    {'6', 0xB5, 0xAB},
    {'7', 0xD4, 0xAC},
    {'8', 0xD5, 0xAD},
    {'9', 0xD6, 0xAE},
    {'0', 0xDC, 0xA6},
    {'-', 0xCE, 0xCE},
    {'=', 0xCD, 0xCD},
    {'|', 0xB0, 0xB0},
    // Upper row: ﾀ ﾃ ｲ ｽ ｶ ﾝ ﾅ ﾆ ﾗ ｾ ﾞ ﾟ
    {'q', 0xC0, 0xC0},
    {'w', 0xC3, 0xC3},
    {'e', 0xB2, 0xA8},
    {'r', 0xBD, 0xBD},
    {'t', 0xB6, 0xB6},
    {'y', 0xDD, 0xDD},
    {'u', 0xC5, 0xC5},
    {'i', 0xC6, 0xC6},
    {'o', 0xD7, 0xD7},
    {'p', 0xBE, 0xBE},
    {'[', 0xDE, 0xDE},
    {']', 0xDF, 0xA2},
    // Home row: ﾁ ﾄ ｼ ﾊ ｷ ｸ ﾏ ﾉ ﾘ ﾚ ｹ ﾑ
    {'a', 0xC1, 0xC1},
    {'s', 0xC4, 0xC4},
    {'d', 0xBC, 0xBC},
    {'f', 0xCA, 0xCA},
    {'g', 0xB7, 0xB7},
    {'h', 0xB8, 0xB8},
    {'j', 0xCF, 0xCF},
    {'k', 0xC9, 0xC9},
    {'l', 0xD8, 0xD8},
    {';', 0xDA, 0xDA},
    {'\'', 0xB9, 0xB9},
    {'\\', 0xD1, 0xA3},
    // Lower row: ﾂ ｻ ｿ ﾋ ｺ ﾐ ﾓ ﾈ ﾙ ﾒ ﾛ
    {'z', 0xC2, 0xAF},
    {'x', 0xBB, 0xBB},
    {'c', 0xBF, 0xBF},
    {'v', 0xCB, 0xCB},
    {'b', 0xBA, 0xBA},
    {'n', 0xD0, 0xD0},
    {'m', 0xD3, 0xD3},
    {',', 0xC8, 0xA4},
    {'.', 0xD9, 0xA1},
    {'/', 0xD2, 0xA5},
    {'_', 0xDB, 0xDB},
};

// The kana the key gives in kana mode, or 0 when it gives none.
constexpr std::uint8_t kana_for_key(char key, bool shift) {
  for (const KanaKey& k : KANA_LAYOUT)
    if (k.key == key) return shift ? k.shifted : k.plain;
  return 0;
}

}  // namespace wv
