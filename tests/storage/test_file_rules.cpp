// The pure rules of the file screens: grid and keyboard places, highlight
// moves with their wraps, key captions and name handling.
#include <gtest/gtest.h>

#include "platform/machine/sjis.h"
#include "storage/file_rules.h"

namespace wv {
namespace {

// One step of the highlight, shared by the list and keyboard tables. Entries and keys are numbered
// from 1.
struct Move {
  int from;
  KeyNumber key;
  int to;
};

TEST(ListMove, SevenFilesWrapAtBothEnds) {
  // The end is one past the last name. Names run along rows of five, so DOWN adds 5: from 2 it
  // reaches 7, but from 3 it would reach 8, the end, and goes to 1 instead.
  const int list_end = 8;  // seven names
  const Move moves[] = {
      {3, KeyNumber::DOWN, 1},  {2, KeyNumber::DOWN, 7},
      {1, KeyNumber::DOWN, 6},  {3, KeyNumber::UP, 7},
      {7, KeyNumber::UP, 2},    {7, KeyNumber::RIGHT, 1},
      {4, KeyNumber::RIGHT, 5}, {1, KeyNumber::LEFT, 7},
      {6, KeyNumber::LEFT, 5},
  };
  for (const Move& m : moves)
    EXPECT_EQ(list_move(m.from, list_end, m.key), m.to)
        << "from " << m.from << " key " << static_cast<int>(m.key);
}

// With the end at 2, entry 1 is the only name, and a step in each direction has to wrap back to
// it.
TEST(ListMove, OneFileKeepsTheHighlight) {
  for (KeyNumber key :
       {KeyNumber::UP, KeyNumber::DOWN, KeyNumber::LEFT, KeyNumber::RIGHT})
    EXPECT_EQ(list_move(1, 2, key), 1);
}

// With no names the end entry itself is number 1. The move must not yield 0 or a number past the
// end.
TEST(ListMove, EmptyListKeepsTheHighlightOnTheEndEntry) {
  for (KeyNumber key :
       {KeyNumber::UP, KeyNumber::DOWN, KeyNumber::LEFT, KeyNumber::RIGHT})
    EXPECT_EQ(list_move(1, 1, key), 1);
}

TEST(ListMove, FullGridStaysInsideTheListedNames) {
  const int list_end = MAX_LISTED_FILES + 1;
  EXPECT_EQ(list_move(109, list_end, KeyNumber::RIGHT), 1);
  // 105 + 5 = 110 is the end entry, so the highlight wraps to 1, while 104 + 5 = 109 is still a
  // name.
  EXPECT_EQ(list_move(105, list_end, KeyNumber::DOWN), 1);
  EXPECT_EQ(list_move(104, list_end, KeyNumber::DOWN), 109);
  EXPECT_EQ(list_move(2, list_end, KeyNumber::UP), 109);
  EXPECT_EQ(list_cell(list_end).row, 24);
}

// Keys are numbered down columns of five. UP and DOWN step by one and run on into the next column,
// as from 5 to 6; LEFT and RIGHT step by five and wrap around 60 in the same row, so 3 - 5 + 60 =
// 58.
TEST(KeyMove, WrapsAsTheKeyboardIsLaidOut) {
  const Move moves[] = {
      {3, KeyNumber::LEFT, 58}, {58, KeyNumber::RIGHT, 3},
      {60, KeyNumber::DOWN, 1}, {1, KeyNumber::UP, 60},
      {5, KeyNumber::DOWN, 6},  {6, KeyNumber::UP, 5},
      {1, KeyNumber::RIGHT, 6}, {56, KeyNumber::RIGHT, 1},
      {5, KeyNumber::LEFT, 60}, {60, KeyNumber::RIGHT, 5},
  };
  for (const Move& m : moves)
    EXPECT_EQ(key_move(m.from, m.key), m.to)
        << "from " << m.from << " key " << static_cast<int>(m.key);
}

TEST(KeyMove, RightAndLeftKeepTheRow) {
  for (int k = 1; k <= KEY_COUNT; ++k) {
    EXPECT_EQ(key_cell(key_move(k, KeyNumber::RIGHT)).row, key_cell(k).row);
    EXPECT_EQ(key_cell(key_move(k, KeyNumber::LEFT)).row, key_cell(k).row);
    // Going right and back must return to the same key, also across the wrap. A move that kept the
    // row but skipped a column would pass the two checks above and fail here.
    EXPECT_EQ(key_move(key_move(k, KeyNumber::RIGHT), KeyNumber::LEFT), k);
  }
}

TEST(Places, GridCellsAndKeysSitWhereTheScreensDrawThem) {
  struct Case {
    TextCellPosition place, expected;
  };
  // List cells lie 16 columns and one row apart, starting at row 3, column 4. Keys lie 3 columns
  // and two rows apart, starting at row 3, column 5: key 58 is the third in the twelfth column, so
  // its row is 3 + 2 * 2 = 7 and its column 5 + 11 * 3 = 38.
  const Case cases[] = {
      {list_cell(1), {3, 4}},     {list_cell(5), {3, 68}},
      {list_cell(6), {4, 4}},     {list_cell(8), {4, 36}},
      {list_cell(110), {24, 68}}, {key_cell(1), {3, 5}},
      {key_cell(5), {11, 5}},     {key_cell(6), {3, 8}},
      {key_cell(58), {7, 38}},    {key_cell(60), {11, 38}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.place.row, c.expected.row);
    EXPECT_EQ(c.place.column, c.expected.column);
  }
}

TEST(KeyCaps, KatakanaDigitsAndCommandKeys) {
  // The array is indexed by key number, so slot 0 stays empty, as does slot 61 after the last key.
  std::array<std::string, 112> caps;
  fill_key_caps(caps);
  EXPECT_EQ(caps[0], "");
  EXPECT_EQ(caps[1], "ｱ");
  EXPECT_EQ(caps[6], "ｶ");
  EXPECT_EQ(caps[45], "ﾝ");
  EXPECT_EQ(caps[46], "ﾞ");
  EXPECT_EQ(caps[47], "ﾟ");
  EXPECT_EQ(caps[48], "0");
  EXPECT_EQ(caps[57], "9");
  EXPECT_EQ(caps[58], "ｯ");
  EXPECT_EQ(caps[59], "戻る");
  EXPECT_EQ(caps[60], "ＯＫ");
  EXPECT_EQ(caps[61], "");
  // The columns of the syllabary: ｻ heads the third column, ﾜ sits in the
  // ninth at the fourth row.
  EXPECT_EQ(caps[11], "ｻ");
  EXPECT_EQ(key_cell(11).column, 11);
  EXPECT_EQ(caps[44], "ﾜ");
  EXPECT_EQ(key_cell(44).column, 29);
  EXPECT_EQ(key_cell(44).row, 9);
}

TEST(Names, CountedInCharacters) {
  EXPECT_EQ(char_count("ｱｱｱ"), 3);
  EXPECT_EQ(char_count("白紙"), 2);
  EXPECT_EQ(first_chars("ｱｲｳｴｵｶｷｸｹ", 8), "ｱｲｳｴｵｶｷｸ");
  EXPECT_EQ(first_chars("AB", 8), "AB");
  // The half-width voiced mark is a character of its own, so taking back one character removes the
  // mark and leaves the letter.
  EXPECT_EQ(without_last_char("ｶﾞ"), "ｶ");
  EXPECT_EQ(without_last_char(""), "");
}

TEST(Names, ComparedWithoutRegardToCase) {
  EXPECT_TRUE(same_name("cube", "CUBE"));
  EXPECT_TRUE(same_name("ｱ1", "ｱ1"));
  // A name that is only the beginning of the other is not the same name.
  EXPECT_FALSE(same_name("CUBE", "CUBES"));
  EXPECT_FALSE(same_name("ｱ", "ｲ"));
}

TEST(Names, ShownNameIsCutToWholeCharacters) {
  EXPECT_EQ(shown_name("ｱｲｳ", 15), "ｱｲｳ");
  EXPECT_EQ(shown_name("ABCDEFGHIJKLMNOPQRST", 15), "ABCDEFGHIJKLMNO");
  // Full-width characters take two cells: seven fit into fifteen.
  EXPECT_EQ(shown_name("白白白白白白白白", 15), "白白白白白白白");
}

TEST(ShownName, BytesOutsideUtf8AreCharactersShownAsQuestionMarks) {
  EXPECT_EQ(char_count("\x81"), 1);
  // The literal is split because B is a hex digit and would otherwise be read as part of the
  // escape.
  EXPECT_EQ(char_count("A\xFF"
                       "B"),
            3);
  // A sequence broken off before its last byte counts byte by byte: C, E3 and 81 make three.
  EXPECT_EQ(char_count("C\xE3\x81"), 3);
  EXPECT_EQ(shown_name("\x81", LIST_NAME_CELLS), "\x81");
  EXPECT_EQ(text_cells(shown_name("\x81", LIST_NAME_CELLS)), 1);
  EXPECT_EQ(first_chars("\xFF\xFEZ", 2), "\xFF\xFE");
}

TEST(ListNameCells, TheFifthColumnEndsWithTheRow) {
  EXPECT_EQ(list_name_cells(list_cell(1).column), LIST_NAME_CELLS);
  EXPECT_EQ(list_name_cells(list_cell(4).column), LIST_NAME_CELLS);
  // Column 68 through the last column, 80, leaves 80 - 68 + 1 = 13 cells.
  EXPECT_EQ(list_name_cells(list_cell(5).column), 13);
}

}  // namespace
}  // namespace wv
