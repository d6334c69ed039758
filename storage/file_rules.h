// The pure rules of the file screens: where the grid cells and the keys of
// the on-screen keyboard sit, how the cursor keys move the highlight on
// them, the key captions, and the name handling of the save (names are
// UTF-8 and counted in characters; the disk matches them without regard to
// case).
#pragma once

#include <array>
#include <string>

#include "platform/machine/types.h"
#include "platform/services/disk.h"
#include "texts/texts.h"

namespace wv {

// File list grid: entries per row, column pitch, and the most names a list
// keeps. The grid has 110 cells (rows 3..24); the last one is always left
// for the empty end entry.
constexpr int LIST_COLUMNS = 5;
constexpr int LIST_PITCH = 16;
constexpr int MAX_LISTED_FILES = 109;
// Cells a name may take in a grid cell: one less than the pitch, so two
// names never run into each other.
constexpr int LIST_NAME_CELLS = LIST_PITCH - 1;
// Cells a name may take in the grid cell at this text column: the fifth
// column ends with the row (13 cells), so a longer name never wraps onto
// the next row over the next entry.
int list_name_cells(int column);

// On-screen keyboard of the save screen.
constexpr int KEY_COUNT = 60;
constexpr int KEY_TAKE_BACK = 59;  // 戻る
constexpr int KEY_ACCEPT = 60;     // ＯＫ
constexpr int MAX_NAME_LENGTH = 8;
constexpr int MAX_MODEL_FILES = 100;

// The reserved name of the blank model.
inline const std::string BLANK_MODEL_NAME = "白紙";

struct TextCellPosition {
  int row = 1;
  int column = 1;
};

// Grid cell of list entry i (i >= 1).
TextCellPosition list_cell(int i);
// Place of on-screen key k (1..KEY_COUNT): twelve columns of five keys.
TextCellPosition key_cell(int k);

// The entry under the highlight after a cursor key on a list whose first
// empty entry is list_end: the end of the list wraps to the first name, the
// start to the last. On an empty list (list_end <= 1) it stays at 1.
int list_move(int sel, int list_end, KeyNumber key);
// The on-screen key under the highlight after a cursor key: down and up
// run through the columns (60 -> 1, 1 -> 60), right and left keep the row
// and wrap from the last column to the first and back.
int key_move(int sel, KeyNumber key);

// Caption of on-screen key k. Japanese: the half-width katakana B1h..DFh
// (ｱ .. ﾟ), the digits, ｯ, 戻る, ＯＫ. English: the letters A..Z, the
// digits, the 22 signs a file name may hold (ENGLISH_KEY_SIGNS), Back, OK.
// Empty outside 1..KEY_COUNT.
std::string key_caption(int k, Lang lang = Lang::JA);
template <std::size_t N>
void fill_key_caps(std::array<std::string, N>& caps, Lang lang = Lang::JA) {
  for (std::size_t k = 0; k < N; ++k)
    caps[k] = key_caption(static_cast<int>(k), lang);
}
// Keys 37..58 of the English keyboard: the signs of the MS-DOS file names
// (no path, wildcard, extension or quoting characters) and the few more a
// host file name takes without trouble.
inline constexpr const char* ENGLISH_KEY_SIGNS = "-_!#$%&'()@^`{}~+,;=[]";

// Characters of a UTF-8 text: code points, and each byte that starts no
// UTF-8 sequence counts as one.
int char_count(const std::string& utf8);
// The first n characters of a UTF-8 text.
std::string first_chars(const std::string& utf8, int n);
// The text without its last character ("" stays "").
std::string without_last_char(const std::string& utf8);
// Names are compared as the disk compares them: same_name
// (platform/services/disk.h). The name as shown in a space of max_cells text
// cells: cut after the last whole character that fits.
std::string shown_name(const std::string& utf8, int max_cells);

}  // namespace wv
