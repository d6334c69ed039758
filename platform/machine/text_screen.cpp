#include "platform/machine/text_screen.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/machine/number_form.h"
#include "platform/machine/sjis.h"

namespace wv {
namespace {

constexpr TextCell BLANK_CELL{};  // a blank in colour 0
// Start of the last print zone of a row.
constexpr int LAST_ZONE_COLUMN = 71;

std::size_t index_of(int row, int column) {
  return static_cast<std::size_t>((row - 1) * TEXT_COLUMNS + (column - 1));
}

}  // namespace

TextScreen::TextScreen() { cells_.fill(BLANK_CELL); }

void TextScreen::fill_cells(std::size_t first, std::size_t end,
                            const TextCell& cell) {
  for (std::size_t i = first; i < end; ++i) {
    if (cells_[i] == cell) continue;
    cells_[i] = cell;
    ++content_version_;
  }
}

void TextScreen::text_locate(int row, int column) {
  row_ = std::clamp(row, 1, TEXT_ROWS);
  column_ = std::clamp(column, 1, TEXT_COLUMNS);
  wrap_pending_ = false;
  ++version_;
}

void TextScreen::text_color(int colour) {
  colour_ = std::clamp(colour, 0, 15);
  ++version_;
}

void TextScreen::text_print(const std::string& utf8) {
  const std::string sjis = utf8_to_sjis(utf8);
  if (sjis.empty()) return;
  // As the console's PRINT does: a text that does not fit into the rest of
  // the row starts at the beginning of the next one.
  const int room = wrap_pending_ ? 0 : TEXT_COLUMNS - column_ + 1;
  if (static_cast<int>(sjis.size()) > room && (column_ > 1 || wrap_pending_))
    new_line();
  for (std::size_t i = 0; i < sjis.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(sjis[i]);
    if (is_sjis_lead(byte) && i + 1 < sjis.size()) {
      const auto trail = static_cast<std::uint8_t>(sjis[i + 1]);
      put_code(static_cast<std::uint16_t>(byte << 8 | trail), 2);
      ++i;
    } else {
      put_code(byte, 1);
    }
  }
  ++version_;
}

void TextScreen::text_print_line(const std::string& utf8) {
  text_print(utf8);
  new_line();
  ++version_;
}

void TextScreen::text_print_number(float value) {
  text_print(format_number(value));
}

void TextScreen::text_next_zone() {
  // The zones start at columns 1, 15, ..., 71; the cursor only moves, the
  // cells it passes keep what they show.
  const int column = wrap_pending_ ? TEXT_COLUMNS + 1 : column_;
  const int next = ((column - 1) / PRINT_ZONE_WIDTH + 1) * PRINT_ZONE_WIDTH + 1;
  if (next > LAST_ZONE_COLUMN) {
    new_line();
  } else {
    column_ = next;
    wrap_pending_ = false;
  }
  ++version_;
}

void TextScreen::text_window(int top, int bottom) {
  top = std::clamp(top, 1, TEXT_ROWS);
  bottom = std::clamp(bottom, 1, TEXT_ROWS);
  if (top > bottom) std::swap(top, bottom);
  top_ = top;
  bottom_ = bottom;
  row_ = top_;
  column_ = 1;
  wrap_pending_ = false;
  ++version_;
}

void TextScreen::clear_text() {
  fill_cells(index_of(top_, 1), index_of(bottom_, 1) + TEXT_COLUMNS,
             BLANK_CELL);
  row_ = top_;
  column_ = 1;
  wrap_pending_ = false;
  ++version_;
}

void TextScreen::clear_all() {
  fill_cells(0, cells_.size(), BLANK_CELL);
  row_ = top_;
  column_ = 1;
  wrap_pending_ = false;
  ++version_;
}

const TextCell& TextScreen::cell(int row, int column) const {
  return cells_[index_of(std::clamp(row, 1, TEXT_ROWS),
                         std::clamp(column, 1, TEXT_COLUMNS))];
}

std::string TextScreen::row_text(int row) const {
  row = std::clamp(row, 1, TEXT_ROWS);
  std::string out;
  out.reserve(TEXT_COLUMNS * 2);
  for (int column = 1; column <= TEXT_COLUMNS; ++column) {
    const TextCell& c = cells_[index_of(row, column)];
    if (c.part == 1 && column < TEXT_COLUMNS) {
      std::string sjis{static_cast<char>(c.code >> 8),
                       static_cast<char>(c.code & 0xFF)};
      std::string text = sjis_to_utf8(sjis);
      // A code without a character still takes its two cells.
      if (text_cells(text) < 2) text += ' ';
      out += text;
      ++column;  // the right half is part of the same character
    } else if (c.part != 0 || c.code < 0x20 || c.code == 0x7F ||
               c.code > 0xFF) {
      out += ' ';
    } else {
      std::string text =
          sjis_to_utf8(std::string(1, static_cast<char>(c.code)));
      // A byte without a character in code page 932 shows as a blank.
      out += text_cells(text) == 1 ? text : std::string(" ");
    }
  }
  return out;
}

void TextScreen::put_code(std::uint16_t code, int width) {
  if (wrap_pending_ || column_ + width - 1 > TEXT_COLUMNS) {
    // A double-byte character never straddles two rows: the last cell of
    // the row is left as it is and the character starts the next row.
    new_line();
  }
  // The write touches its own cells and the partners it cuts in half:
  // it is a change only when one of them comes out different.
  const int from = std::max(1, column_ - 1);
  const int to = std::min(TEXT_COLUMNS, column_ + width);
  const auto begin =
      cells_.begin() + static_cast<std::ptrdiff_t>(index_of(row_, from));
  const auto end =
      cells_.begin() + static_cast<std::ptrdiff_t>(index_of(row_, to)) + 1;
  std::array<TextCell, 4> before{};
  std::copy(begin, end, before.begin());
  for (int i = 0; i < width; ++i) clear_partner(row_, column_ + i);
  TextCell& first = cells_[index_of(row_, column_)];
  first.code = code;
  first.colour = static_cast<std::uint8_t>(colour_);
  first.part = width == 2 ? 1 : 0;
  if (width == 2) {
    TextCell& second = cells_[index_of(row_, column_ + 1)];
    second = first;
    second.part = 2;
  }
  if (!std::equal(begin, end, before.begin())) ++content_version_;
  column_ += width;
  if (column_ > TEXT_COLUMNS) {
    // The cursor waits behind the last column: the next character (or the
    // line end) moves it to the next row, so filling the bottom row to its
    // end does not scroll the screen.
    column_ = TEXT_COLUMNS;
    wrap_pending_ = true;
  }
}

void TextScreen::clear_partner(int row, int column) {
  // Writing over one half of a double-byte character blanks the other half,
  // so no row ever holds half a character.
  TextCell& c = cells_[index_of(row, column)];
  if (c.part == 1 && column < TEXT_COLUMNS) {
    TextCell& right = cells_[index_of(row, column + 1)];
    right.code = 0x20;
    right.part = 0;
  } else if (c.part == 2 && column > 1) {
    TextCell& left = cells_[index_of(row, column - 1)];
    left.code = 0x20;
    left.part = 0;
  }
  c.part = 0;
}

void TextScreen::new_line() {
  column_ = 1;
  wrap_pending_ = false;
  if (row_ == bottom_) {
    scroll_window();
  } else if (row_ < TEXT_ROWS) {
    ++row_;
  }
  // On row 25 outside the window the cursor stays on that row.
}

void TextScreen::scroll_window() {
  const auto first =
      cells_.begin() + static_cast<std::ptrdiff_t>(index_of(top_, 1));
  const auto last_row =
      cells_.begin() + static_cast<std::ptrdiff_t>(index_of(bottom_, 1));
  const auto end = last_row + TEXT_COLUMNS;
  if (!std::equal(first + TEXT_COLUMNS, end, first) ||
      std::any_of(last_row, end,
                  [](const TextCell& c) { return !(c == BLANK_CELL); }))
    ++content_version_;
  std::copy(first + TEXT_COLUMNS, end, first);
  std::fill(last_row, end, BLANK_CELL);
}

}  // namespace wv
