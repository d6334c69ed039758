// The 80 x 25 text plane: cells, cursor, wrapping, scrolling and zones.
#include <gtest/gtest.h>

#include <string>

#include "platform/machine/sjis.h"
#include "platform/machine/text_screen.h"

namespace wv {
namespace {

// The characters of a row from a column on, as UTF-8 (n cells).
std::string cells_text(const TextScreen& screen, int row, int column, int n) {
  // The bytes of code page 932 are gathered first and converted together at the end, because a
  // double-byte character can only be decoded with both its bytes side by side.
  std::string sjis;
  for (int c = column; c < column + n; ++c) {
    const TextCell& cell = screen.cell(row, c);
    // Both cells of a double-byte character hold the full code, so the left half (part 1) gives
    // both bytes, 0x8A67 as 8A 67, and the right half (part 2) gives nothing. A range that begins
    // on a right half therefore leaves that character out.
    if (cell.part == 1)
      sjis += std::string{static_cast<char>(cell.code >> 8),
                          static_cast<char>(cell.code & 0xFF)};
    else if (cell.part == 0)
      sjis += static_cast<char>(cell.code);
  }
  return sjis_to_utf8(sjis);
}

// Rows and columns count from 1. Two characters from column 5 leave the cursor on column 7, whose
// colour is still 0: text_color takes effect on cells written later, not on the cell under the
// cursor.
TEST(TextScreen, PrintWritesCellsInColourAndMovesCursor) {
  TextScreen screen;
  screen.text_locate(3, 5);
  screen.text_color(14);
  screen.text_print("ab");
  EXPECT_EQ(cells_text(screen, 3, 5, 2), "ab");
  EXPECT_EQ(screen.cell(3, 5).colour, 14);
  EXPECT_EQ(screen.cell(3, 6).colour, 14);
  EXPECT_EQ(screen.cell(3, 7).colour, 0);
  EXPECT_EQ(screen.cursor_row(), 3);
  EXPECT_EQ(screen.cursor_column(), 7);
}

// The cells add up as f, dot, 1 and blank (4), two double-byte characters (4) and two blanks (2),
// so the cursor goes from column 1 to 11 and the first double-byte character lies on columns 5 and
// 6.
TEST(TextScreen, ShiftJisTextTakesOneCellPerByte) {
  TextScreen screen;
  screen.text_locate(2, 1);
  screen.text_print("f\uFF651 拡大  ");
  EXPECT_EQ(screen.cursor_column(), 11);
  EXPECT_EQ(screen.cell(2, 2).code, 0xA5);  // the half-width middle dot
  EXPECT_EQ(screen.cell(2, 2).part, 0);
  const TextCell& left = screen.cell(2, 5);
  const TextCell& right = screen.cell(2, 6);
  EXPECT_EQ(left.code, 0x8A67);
  EXPECT_EQ(left.part, 1);
  EXPECT_EQ(right.code, 0x8A67);
  EXPECT_EQ(right.part, 2);
  EXPECT_EQ(cells_text(screen, 2, 1, 10), "f\uFF651 拡大  ");
}

// Each value is held to its own range, 1 to 25 for rows and 1 to 80 for columns, instead of the
// call being ignored: 0, 99 becomes 1, 80.
TEST(TextScreen, LocateLimitsRowAndColumn) {
  TextScreen screen;
  screen.text_locate(0, 99);
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_column(), 80);
  screen.text_locate(30, -4);
  EXPECT_EQ(screen.cursor_row(), 25);
  EXPECT_EQ(screen.cursor_column(), 1);
}

// From column 75 only six cells are left for ten characters. The text is not split: it moves to
// row 6 as a whole, and columns 75 to 80 stay blank.
TEST(TextScreen, TextThatDoesNotFitStartsOnTheNextRow) {
  TextScreen screen;
  screen.text_locate(5, 75);
  screen.text_print("0123456789");
  EXPECT_EQ(cells_text(screen, 5, 75, 6), "      ");
  EXPECT_EQ(cells_text(screen, 6, 1, 10), "0123456789");
  EXPECT_EQ(screen.cursor_row(), 6);
  EXPECT_EQ(screen.cursor_column(), 11);
}

// Text already at column 1 gains nothing by moving down, so it is split: 80 characters fill row 5
// and the other five go to row 6, leaving the cursor on column 6.
TEST(TextScreen, TextLongerThanARowContinuesOnTheNext) {
  TextScreen screen;
  screen.text_locate(5, 1);
  screen.text_print(std::string(85, 'x'));
  EXPECT_EQ(cells_text(screen, 5, 80, 1), "x");
  EXPECT_EQ(cells_text(screen, 6, 1, 6), "xxxxx ");
  EXPECT_EQ(screen.cursor_row(), 6);
  EXPECT_EQ(screen.cursor_column(), 6);
}

// After 79 dashes only column 80 is free and the character needs two cells. Column 80 stays blank
// and both halves go to row 5.
TEST(TextScreen, DoubleByteCharacterNeverStraddlesTwoRows) {
  TextScreen screen;
  screen.text_locate(4, 1);
  std::string line(79, '-');
  line += "図";
  screen.text_print(line);
  EXPECT_EQ(screen.cell(4, 80).code, 0x20);
  EXPECT_EQ(screen.cell(5, 1).code, 0x907D);
  EXPECT_EQ(screen.cell(5, 1).part, 1);
}

TEST(TextScreen, FillingTheBottomRowDoesNotScroll) {
  // The status bar: 80 blanks in colour 15 across row 25 of a full-screen
  // window leave every other row alone.
  TextScreen screen;
  screen.text_locate(1, 1);
  screen.text_print("header");
  screen.text_locate(25, 1);
  screen.text_color(15);
  screen.text_print(std::string(80, ' '));
  EXPECT_EQ(cells_text(screen, 1, 1, 6), "header");
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(screen.cell(25, c).colour, 15);
  // Filling column 80 does not by itself move the cursor to another row; on row 25 such a step
  // would have to scroll.
  EXPECT_EQ(screen.cursor_row(), 25);
  // Blanks in colour 0 take the bar away again.
  screen.text_locate(25, 1);
  screen.text_color(0);
  screen.text_print(std::string(80, ' '));
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(screen.cell(25, c).colour, 0);
}

// The full row and the line end together make one step, from row 3 to row 4. Were the full row to
// advance by itself as well, the cursor would end on row 5 and leave a blank row between.
TEST(TextScreen, PrintLineAfterAFullRowAdvancesOnce) {
  TextScreen screen;
  screen.text_locate(3, 1);
  screen.text_print_line(std::string(80, 'x'));
  EXPECT_EQ(screen.cursor_row(), 4);
  EXPECT_EQ(screen.cursor_column(), 1);
}

TEST(TextScreen, PrintLineOnTheLastWindowRowScrollsOnlyTheWindow) {
  TextScreen screen;
  screen.text_locate(1, 1);
  screen.text_print("above");
  screen.text_locate(25, 1);
  screen.text_print("below");
  // Setting the window also puts the cursor on its first row, so the lines below start on row 14
  // without a text_locate.
  screen.text_window(14, 16);
  screen.text_print_line("one");
  screen.text_print_line("two");
  EXPECT_EQ(screen.cursor_row(), 16);
  screen.text_print_line("three");  // on the last row: the window scrolls
  EXPECT_EQ(cells_text(screen, 14, 1, 5), "two  ");
  EXPECT_EQ(cells_text(screen, 15, 1, 5), "three");
  EXPECT_EQ(cells_text(screen, 16, 1, 5), "     ");
  EXPECT_EQ(screen.cursor_row(), 16);
  EXPECT_EQ(screen.cursor_column(), 1);
  // This line is written on row 16, which the last scroll blanked, and its own line end scrolls
  // again: "two" drops out at the top and "four" ends on row 15.
  screen.text_print_line("four");
  EXPECT_EQ(cells_text(screen, 14, 1, 5), "three");
  EXPECT_EQ(cells_text(screen, 15, 1, 5), "four ");
  EXPECT_EQ(cells_text(screen, 1, 1, 5), "above");
  EXPECT_EQ(cells_text(screen, 25, 1, 5), "below");
  // Rows 13 and 17 border the window; they would show text if a scroll reached one row too far
  // either way.
  EXPECT_EQ(cells_text(screen, 13, 1, 5), "     ");
  EXPECT_EQ(cells_text(screen, 17, 1, 5), "     ");
}

// The text has three cells left on row 3 and needs seven, so it must start on a new row. Row 3 is
// the window's last, so "second" moves up to row 2 and "first" is dropped, not pushed out to row
// 1.
TEST(TextScreen, WrappingTextScrollsTheWindow) {
  TextScreen screen;
  screen.text_window(2, 3);
  screen.text_print_line("first");
  screen.text_print("second");
  screen.text_locate(3, 78);
  screen.text_print("wrapped");
  EXPECT_EQ(cells_text(screen, 2, 1, 7), "second ");
  EXPECT_EQ(cells_text(screen, 3, 1, 7), "wrapped");
  EXPECT_EQ(cells_text(screen, 1, 1, 5), "     ");
}

// Row 25 lies below the window, so a line end there has no row to go to: the cursor returns to
// column 1 of the same row and the window keeps its text.
TEST(TextScreen, CursorOnRow25OutsideTheWindowDoesNotScroll) {
  TextScreen screen;
  screen.text_window(2, 24);
  screen.text_locate(24, 1);
  screen.text_print("last window row");
  screen.text_locate(25, 1);
  screen.text_print_line("status");
  EXPECT_EQ(cells_text(screen, 24, 1, 15), "last window row");
  EXPECT_EQ(cells_text(screen, 25, 1, 6), "status");
  EXPECT_EQ(screen.cursor_row(), 25);
  EXPECT_EQ(screen.cursor_column(), 1);
}

TEST(TextScreen, WindowSetsCursorAndClearTextBlanksOnlyTheWindow) {
  TextScreen screen;
  for (int row = 1; row <= 25; ++row) {
    screen.text_locate(row, 1);
    screen.text_color(7);
    screen.text_print("row");
  }
  screen.text_window(2, 24);
  EXPECT_EQ(screen.cursor_row(), 2);
  EXPECT_EQ(screen.cursor_column(), 1);
  // The cursor is moved away from the window's top left corner so that the checks after clear_text
  // show that clearing brings it back.
  screen.text_locate(10, 10);
  screen.clear_text();
  EXPECT_EQ(screen.cursor_row(), 2);
  EXPECT_EQ(screen.cursor_column(), 1);
  EXPECT_EQ(cells_text(screen, 1, 1, 3), "row");
  EXPECT_EQ(cells_text(screen, 25, 1, 3), "row");
  for (int row = 2; row <= 24; ++row) {
    EXPECT_EQ(cells_text(screen, row, 1, 3), "   ");
    // Clearing resets the colour along with the character, here from 7 to 0.
    EXPECT_EQ(screen.cell(row, 1).colour, 0);
  }
  // Unlike clear_text, clear_all takes no notice of the window, which is still 2 to 24 here, and
  // blanks rows 1 and 25 too.
  screen.clear_all();
  EXPECT_EQ(cells_text(screen, 1, 1, 3), "   ");
  EXPECT_EQ(cells_text(screen, 25, 1, 3), "   ");
}

// Zones are 14 cells wide and start at columns 1, 15, 29, 43, 57 and 71. A step goes to the next
// start strictly behind the cursor's column, so 15 leads to 29; from 71 on there is none left and
// it goes to column 1 of the next row.
TEST(TextScreen, NextZone) {
  struct {
    int column;
    int row_after;
    int column_after;
  } cases[] = {
      {1, 10, 15},  {2, 10, 15},  {14, 10, 15}, {15, 10, 29}, {28, 10, 29},
      {57, 10, 71}, {70, 10, 71}, {71, 11, 1},  {72, 11, 1},  {80, 11, 1},
  };
  for (const auto& c : cases) {
    TextScreen screen;
    screen.text_locate(10, c.column);
    screen.text_next_zone();
    EXPECT_EQ(screen.cursor_row(), c.row_after) << c.column;
    EXPECT_EQ(screen.cursor_column(), c.column_after) << c.column;
  }
}

// Eight characters from column 20 leave the cursor on column 28, the last cell of the zone that
// starts at 15, so the step is a single column.
TEST(TextScreen, NameOfEightCharactersThenZoneReachesColumn29) {
  TextScreen screen;
  screen.text_locate(15, 20);
  screen.text_print("ABCDEFGH");
  screen.text_next_zone();
  EXPECT_EQ(screen.cursor_column(), 29);
  // The zone step only moves the cursor.
  EXPECT_EQ(screen.cell(15, 28).code, 0x20);
}

// Column 75 is in the last zone, so the step needs a row below 15, the window's end. The window
// scrolls instead, and "top" leaves row 14.
TEST(TextScreen, NextZoneBehindTheLastZoneScrollsAtTheWindowEnd) {
  TextScreen screen;
  screen.text_window(14, 15);
  screen.text_print("top");
  screen.text_locate(15, 75);
  screen.text_next_zone();
  EXPECT_EQ(screen.cursor_row(), 15);
  EXPECT_EQ(screen.cursor_column(), 1);
  EXPECT_EQ(cells_text(screen, 14, 1, 3), "   ");
}

// A number that is not negative has a blank where the minus sign would be, and a blank follows
// each number: 20 takes four cells and moves the cursor from column 3 to 7.
TEST(TextScreen, PrintNumberUsesTheConsoleForm) {
  struct {
    float value;
    const char* text;
  } cases[] = {{20, " 20 "}, {-1, "-1 "}, {100, " 100 "}, {0, " 0 "}};
  for (const auto& c : cases) {
    TextScreen screen;
    screen.text_locate(7, 3);
    screen.text_print_number(c.value);
    const int n = static_cast<int>(std::string(c.text).size());
    EXPECT_EQ(cells_text(screen, 7, 3, n), c.text);
    EXPECT_EQ(screen.cursor_column(), 3 + n);
  }
}

// The text takes 8 + 1 + 3 + 1 + 2 = 15 cells, hence the 65 blanks. The row is UTF-8, so its width
// has to be measured with text_cells and not by its size in bytes.
TEST(TextScreen, RowTextShowsEveryRowEightyCellsWide) {
  TextScreen screen;
  screen.text_locate(1, 1);
  screen.text_print("右側面図 f\uFF651 －");
  const std::string row = screen.row_text(1);
  std::string expected = "右側面図 f\uFF651 －";
  expected.append(65, ' ');
  EXPECT_EQ(row, expected);
  EXPECT_EQ(text_cells(row), 80);
  EXPECT_EQ(screen.row_text(2), std::string(80, ' '));
}

// The first character is on columns 1 and 2, the second on 3 and 4. Writing on column 2 turns
// column 1 into an ordinary blank, since half a character cannot be shown, and leaves the second
// character whole.
TEST(TextScreen, OverwritingHalfACharacterBlanksTheOtherHalf) {
  TextScreen screen;
  screen.text_locate(1, 1);
  screen.text_print("拡大");
  screen.text_locate(1, 2);
  screen.text_print("x");
  EXPECT_EQ(screen.cell(1, 1).code, 0x20);
  EXPECT_EQ(screen.cell(1, 1).part, 0);
  EXPECT_EQ(screen.cell(1, 3).code, 0x91E5);
  // substr counts bytes: the blank, the x and the three UTF-8 bytes of the character make five.
  EXPECT_EQ(screen.row_text(1).substr(0, 5), " x大");
  EXPECT_EQ(text_cells(screen.row_text(1)), 80);
  screen.text_locate(1, 4);
  screen.text_print("y");
  EXPECT_EQ(screen.row_text(1).substr(0, 4), " x y");
}

TEST(TextScreen, RowTextOfCodesWithoutCharacterKeepsTheWidth) {
  TextScreen screen;
  screen.text_locate(1, 1);
  screen.text_print(sjis_to_utf8("\x85\x40"));  // no character: U+FFFD
  EXPECT_EQ(text_cells(screen.row_text(1)), 80);
}

// version moves even for a call that changes no cell, such as text_locate. Only growth is checked,
// so the size of the step is left open.
TEST(TextScreen, EveryChangeIsCounted) {
  TextScreen screen;
  auto v = screen.version();
  screen.text_locate(2, 2);
  EXPECT_GT(screen.version(), v);
  v = screen.version();
  screen.text_print("a");
  EXPECT_GT(screen.version(), v);
  v = screen.version();
  screen.clear_text();
  EXPECT_GT(screen.version(), v);
}

// What a backend presents on: only a cell that comes to show something
// else moves content_version.
struct ContentCase {
  const char* name;
  // Brings the screen to its starting state; the counters are read after it, so only what act does
  // is measured.
  void (*before)(TextScreen&);
  void (*act)(TextScreen&);
  bool changes;
};

// Position and colour are set on each call, so a case does not depend on where its earlier step
// left the cursor.
void print(TextScreen& s, int row, int column, int colour, const char* text) {
  s.text_locate(row, column);
  s.text_color(colour);
  s.text_print(text);
}

TEST(TextScreen, OnlyADifferentCellIsAChangeOfContents) {
  const ContentCase cases[] = {
      {"same blanks again",
       [](TextScreen& s) { print(s, 23, 59, 0, "        "); },
       [](TextScreen& s) { print(s, 23, 59, 0, "        "); }, false},
      {"same text in the same colour",
       [](TextScreen& s) { print(s, 1, 1, 7, "abc"); },
       [](TextScreen& s) { print(s, 1, 1, 7, "abc"); }, false},
      {"same double-byte text",
       [](TextScreen& s) { print(s, 2, 10, 14, "回転方向"); },
       [](TextScreen& s) { print(s, 2, 10, 14, "回転方向"); }, false},
      {"cursor and colour only", [](TextScreen&) {},
       [](TextScreen& s) {
         // From column 5 the zone step stays on row 5, so nothing scrolls and only the cursor and
         // the colour to print with change.
         s.text_locate(5, 5);
         s.text_color(3);
         s.text_next_zone();
       },
       false},
      {"clearing a clear window", [](TextScreen& s) { s.clear_all(); },
       [](TextScreen& s) { s.clear_text(); }, false},
      {"scrolling blank rows", [](TextScreen& s) { s.text_window(3, 6); },
       [](TextScreen& s) {
         // Row 6 is the window's last, so the empty line does scroll; blank rows replace blank
         // rows and no cell differs afterwards.
         s.text_locate(6, 1);
         s.text_print_line("");
       },
       false},
      {"one changed character", [](TextScreen& s) { print(s, 1, 1, 7, "abc"); },
       [](TextScreen& s) { print(s, 1, 2, 7, "x"); }, true},
      {"same character, other colour",
       [](TextScreen& s) { print(s, 1, 1, 7, "abc"); },
       [](TextScreen& s) { print(s, 1, 1, 6, "abc"); }, true},
      {"a blank over the right half of a double-byte character",
       [](TextScreen& s) { print(s, 4, 1, 7, "図"); },
       [](TextScreen& s) { print(s, 4, 2, 7, " "); }, true},
      {"a double-byte character shifted by one cell",
       [](TextScreen& s) { print(s, 4, 1, 7, "図 "); },
       [](TextScreen& s) { print(s, 4, 2, 7, "図"); }, true},
      {"clearing a written window",
       [](TextScreen& s) { print(s, 10, 1, 7, "x"); },
       [](TextScreen& s) { s.clear_all(); }, true},
      {"scrolling a written row",
       [](TextScreen& s) {
         // The x on row 5 gives the same scroll something to move: it goes up to row 4, so cells
         // on both rows change.
         s.text_window(3, 6);
         print(s, 5, 1, 7, "x");
       },
       [](TextScreen& s) {
         s.text_locate(6, 1);
         s.text_print_line("");
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own screen, since window, colour and cells left by one case would alter
    // the next.
    TextScreen screen;
    c.before(screen);
    const auto contents = screen.content_version();
    const auto calls = screen.version();
    c.act(screen);
    EXPECT_EQ(screen.content_version() != contents, c.changes);
    EXPECT_GT(screen.version(), calls);  // every call is still counted
  }
}

}  // namespace
}  // namespace wv
