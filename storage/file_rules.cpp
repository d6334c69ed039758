/*
 * Holds the arithmetic of the file list and the on-screen keyboard: where an entry is drawn, where
 * a cursor key moves the selection, what a key shows, and how names are cut to fit. Entries, keys,
 * rows and columns count from 1. Names are UTF-8 and are cut only between characters, all by way
 * of char_bytes.
 */
#include "storage/file_rules.h"

#include <algorithm>

#include "platform/machine/sjis.h"
#include "platform/machine/text_bytes.h"
#include "platform/machine/text_screen.h"

namespace wv {
namespace {

// Bytes of the character at s[pos]: a UTF-8 sequence, or one byte that
// starts none (a host name need not be UTF-8; such a byte counts as a
// character of its own and shows as "?").
std::size_t char_bytes(const std::string& s, std::size_t pos) {
  // Never 0, so the loops that step by it always move on.
  const std::size_t length = text_bytes::utf8_sequence(s, pos);
  return length == 0 ? 1 : length;
}

// Byte length of the first n characters.
std::size_t prefix_bytes(const std::string& s, int n) {
  std::size_t pos = 0;
  for (int count = 0; pos < s.size() && count < n; ++count)
    pos += char_bytes(s, pos);
  return pos;
}

}  // namespace

TextCellPosition list_cell(int i) {
  return {3 + (i - 1) / LIST_COLUMNS,
          4 + LIST_PITCH * ((i - 1) % LIST_COLUMNS)};
}

int list_name_cells(int column) {
  return std::min(LIST_NAME_CELLS, TEXT_COLUMNS - column + 1);
}

// Keys run down in columns of five: k = 7 is second in the second column, at row 5, column 8.
TextCellPosition key_cell(int k) {
  return {3 + 2 * ((k - 1) % 5), 5 + 3 * ((k - 1) / 5)};
}

// list_end is one past the last entry, so 1 means an empty list. Leaving the grid upwards goes to
// the last entry and downwards to the first, whatever the column.
int list_move(int sel, int list_end, KeyNumber key) {
  if (list_end <= 1) return 1;
  switch (key) {
    case KeyNumber::DOWN:
      sel += LIST_COLUMNS;
      if (sel >= list_end) sel = 1;
      break;
    case KeyNumber::UP:
      sel -= LIST_COLUMNS;
      if (sel < 1) sel = list_end - 1;
      break;
    case KeyNumber::RIGHT:
      sel += 1;
      if (sel >= list_end) sel = 1;
      break;
    case KeyNumber::LEFT:
      sel -= 1;
      if (sel < 1) sel = list_end - 1;
      break;
    default:
      break;
  }
  return sel;
}

// Follows key_cell: up and down step by one, left and right by a column of five. LEFT from 3 gives
// -2, which wraps to KEY_COUNT - 2.
int key_move(int sel, KeyNumber key) {
  switch (key) {
    case KeyNumber::DOWN:
      sel = sel == KEY_COUNT ? 1 : sel + 1;
      break;
    case KeyNumber::UP:
      sel = sel == 1 ? KEY_COUNT : sel - 1;
      break;
    case KeyNumber::RIGHT:
      sel += 5;
      if (sel > KEY_COUNT) sel -= KEY_COUNT;
      break;
    case KeyNumber::LEFT:
      sel -= 5;
      if (sel <= 0) sel += KEY_COUNT;
      break;
    default:
      break;
  }
  return sel;
}

std::string key_caption(int k, Lang lang) {
  if (k == KEY_TAKE_BACK) return text_for(TextId::KEY_TAKE_BACK_CAPTION, lang);
  if (k == KEY_ACCEPT) return text_for(TextId::KEY_ACCEPT_CAPTION, lang);
  if (lang == Lang::EN) {
    if (k >= 1 && k <= 26)
      return std::string(1, static_cast<char>('A' + k - 1));
    if (k >= 27 && k <= 36)
      return std::string(1, static_cast<char>('0' + k - 27));
    if (k >= 37 && k <= 58) return std::string(1, ENGLISH_KEY_SIGNS[k - 37]);
    return "";
  }
  // The kana are consecutive single bytes in Shift-JIS, from 0xB1 for k = 1 to 0xDF for k = 47.
  if (k >= 1 && k <= 47)
    return sjis_to_utf8(std::string(1, static_cast<char>(0xB1 + k - 1)));
  if (k >= 48 && k <= 57)
    return std::string(1, static_cast<char>('0' + k - 48));
  if (k == 58) return "ｯ";
  return "";
}

int char_count(const std::string& utf8) {
  int count = 0;
  for (std::size_t pos = 0; pos < utf8.size(); pos += char_bytes(utf8, pos))
    ++count;
  return count;
}

std::string first_chars(const std::string& utf8, int n) {
  return utf8.substr(0, prefix_bytes(utf8, n));
}

std::string without_last_char(const std::string& utf8) {
  int n = char_count(utf8);
  return n == 0 ? utf8 : first_chars(utf8, n - 1);
}

// Drops whole characters from the end until the rest fits, since a character may take more than
// one cell.
std::string shown_name(const std::string& utf8, int max_cells) {
  int n = char_count(utf8);
  while (n > 0 && text_cells(first_chars(utf8, n)) > max_cells) --n;
  return first_chars(utf8, n);
}

}  // namespace wv
