// The 80 x 25 text plane: Shift-JIS cells with a colour each (0..15, 8..15
// reverse video), a cursor, and a scrolling text window. Plain C++, shared
// by every backend; the logic prints UTF-8 and the plane stores Shift-JIS.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace wv {

constexpr int TEXT_ROWS = 25;
constexpr int TEXT_COLUMNS = 80;
constexpr int PRINT_ZONE_WIDTH = 14;

// One cell. A double-byte character fills two cells: the left one holds
// the whole code with part = 1, the right one the same code with part = 2.
struct TextCell {
  std::uint16_t code = 0x20;  // single-byte code, or the double-byte code
  std::uint8_t colour = 0;
  std::uint8_t part = 0;  // 0 single-byte, 1 left half, 2 right half

  friend bool operator==(const TextCell&, const TextCell&) = default;
};

class TextScreen {
 public:
  TextScreen();

  // Move the cursor to row 1..25, column 1..80 (values outside are limited).
  void text_locate(int row, int column);
  // Colour of the following text, 0..15.
  void text_color(int colour);
  // Print UTF-8 text at the cursor (converted to Shift-JIS); no line break.
  // A text that does not fit into the rest of the row starts on the next.
  void text_print(const std::string& utf8);
  // text_print, then column 1 of the next row, scrolling the text window
  // when the cursor is on its last row.
  void text_print_line(const std::string& utf8);
  // A number in the console form (format_number): " 20 ", "-1 ".
  void text_print_number(float value);
  // Cursor to the next 14-column print zone (1, 15, 29, 43, 57, 71);
  // behind column 71, column 1 of the next row.
  void text_next_zone();
  // Rows top..bottom become the scrolling window; the cursor goes to its
  // first row, column 1. Rows outside keep their contents.
  void text_window(int top, int bottom);
  // Blank every cell of the text window (colour 0); cursor to its first row.
  void clear_text();
  // Blank the whole screen, whatever the window (used by clear_screen).
  void clear_all();

  // Read access for dumps, composition and tests (rows, columns from 1).
  const TextCell& cell(int row, int column) const;
  int cursor_row() const { return row_; }
  int cursor_column() const { return column_; }
  int colour() const { return colour_; }
  int window_top() const { return top_; }
  int window_bottom() const { return bottom_; }
  // Row text decoded to UTF-8, 80 cells wide (a two-cell character once).
  std::string row_text(int row) const;
  // Incremented by every call that writes or moves something.
  std::uint64_t version() const { return version_; }
  // Incremented only when a cell comes to show something else: writing the
  // same bytes in the same colour again, moving the cursor or choosing a
  // colour is no change. A backend presents when this one moves.
  std::uint64_t content_version() const { return content_version_; }

 private:
  // Store cells [first, end), counting a change only where one differs.
  void fill_cells(std::size_t first, std::size_t end, const TextCell& cell);
  void put_code(std::uint16_t code, int width);
  void clear_partner(int row, int column);
  void new_line();
  void scroll_window();

  std::array<TextCell, TEXT_ROWS * TEXT_COLUMNS> cells_{};
  int row_ = 1;
  int column_ = 1;
  int colour_ = 7;
  int top_ = 1;
  int bottom_ = TEXT_ROWS;
  // The last column has been written: the next character or line end
  // first moves the cursor to the next row.
  bool wrap_pending_ = false;
  std::uint64_t version_ = 0;
  std::uint64_t content_version_ = 0;
};

}  // namespace wv
