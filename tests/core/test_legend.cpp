// The key legend and the coordinate read-out on the text plane.
#include <gtest/gtest.h>

#include "core/legend.h"
#include "tests/editor/editor_rig.h"

namespace wv {
namespace {

// One stretch of text expected on the screen, rows and columns counted from 1. The colour must
// hold for each cell the text covers, blanks included.
struct Place {
  int row, column;
  const char* text;
  int colour;
};

// Compares text and colour cell by cell, so the width in cells has to be worked out from the UTF-8
// bytes first. "(ＢＳ)ｶｯﾄﾗｽﾄ" is 1+2+2+1 cells and six half-width kana, 12 in all: from column 69 it
// ends exactly at column 80.
void expect_places(const test::EditorRig& rig,
                   std::initializer_list<Place> places) {
  for (const Place& p : places) {
    const std::string want = p.text;
    // Cells: a full-width character takes two.
    int cells = 0;
    for (std::size_t i = 0; i < want.size();) {
      const unsigned char c = want[i];
      // The lead byte gives the length: one byte below 0x80, two below 0xE0, otherwise three.
      // Four-byte characters are not handled, so expected texts must not contain them.
      const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : 3;
      // Half-width kana share the lead byte EF with the full-width letters, and the second byte
      // tells them apart: ｶ is EF BD B6 and takes one cell, Ｘ is EF BC B8 and takes two.
      const bool half_kana = len == 3 && c == 0xEF &&
                             static_cast<unsigned char>(want[i + 1]) >= 0xBD;
      cells += len == 1 || half_kana ? 1 : 2;
      i += len;
    }
    EXPECT_EQ(rig.text(p.row, p.column, cells), want)
        << "row " << p.row << " column " << p.column;
    // Both cells of a full-width character are checked, so a colour set on its left half alone
    // fails.
    for (int c = p.column; c < p.column + cells; ++c)
      EXPECT_EQ(rig.colour(p.row, c), p.colour)
          << "row " << p.row << " column " << c;
  }
}

// Mode 1 asks for the start point. Places without a text, rows 18 and 23 on the right, are
// expected as blanks in colour 0.
TEST(Legend, TheStartPointLegend) {
  auto rig = test::make_editor();
  show_drawing_legend(rig->app, 1);
  expect_places(*rig, {
                          {17, 1, "(Ｘ軸＋) X        ", 14},
                          {18, 1, "(Ｘ軸－) SHIFT+ X ", 14},
                          {19, 1, "(Ｙ軸＋) Y        ", 14},
                          {20, 1, "(Ｙ軸－) SHIFT+ Y ", 14},
                          {21, 1, "(Ｚ軸＋) Z        ", 14},
                          {22, 1, "(Ｚ軸－) SHIFT+ Z ", 14},
                          {23, 1, "( 原点 ) O        ", 11},
                          {24, 1, "( 円弧 ) R        ", 11},
                          {20, 69, "(ＢＳ)ｶｯﾄﾗｽﾄ", 11},
                          {21, 69, " (リターン) ", 12},
                          {22, 69, " 始点を指定 ", 12},
                          {23, 69, "            ", 0},
                          {18, 69, "         ", 0},
                      });
}

// Differs from mode 1 in colour 13 for the prompt and in the SHIFT hint on row 23.
TEST(Legend, TheEndPointLegend) {
  auto rig = test::make_editor();
  show_drawing_legend(rig->app, 2);
  expect_places(*rig, {
                          {20, 69, "(ＢＳ)ｶｯﾄﾗｽﾄ", 11},
                          {21, 69, " (リターン) ", 13},
                          {22, 69, " 終点を指定 ", 13},
                          {23, 69, "+SHIFTで消去", 10},
                          {18, 69, "         ", 0},
                      });
}

// The first call, outside arc mode, leaves the BS text on row 20 and blanks on row 23. After the
// second call both are still there: row 23 lacks the SHIFT hint that mode 2 writes outside arc
// mode, and row 18 gains the arc line.
TEST(Legend, InArcModeRowsTwentyAndTwentyThreeKeepWhatWasThere) {
  auto rig = test::make_editor();
  State& st = rig->st;
  show_drawing_legend(rig->app, 1);
  st.editor.arc_mode = 1;
  show_drawing_legend(rig->app, 2);
  expect_places(*rig, {
                          {18, 69, "円を 描く", 14},
                          {20, 69, "(ＢＳ)ｶｯﾄﾗｽﾄ", 11},
                          {21, 69, " (リターン) ", 13},
                          {22, 69, " 終点を指定 ", 13},
                          {23, 69, "            ", 0},
                      });
}

TEST(Legend, WithoutArcsRowTwentyFourIsBlank) {
  auto rig = test::make_editor();
  rig->st.enabled.arcs = 0;
  show_drawing_legend(rig->app, 1);
  expect_places(*rig, {{24, 1, "                  ", 0}});
}

// Arc mode is on for the first call so that row 18 holds the arc line and its clearing is really
// tested.
TEST(Legend, ModeZeroClearsEveryPlaceAndModeOneRewritesThemAll) {
  auto rig = test::make_editor();
  State& st = rig->st;
  st.editor.arc_mode = 1;
  show_drawing_legend(rig->app, 2);
  show_drawing_legend(rig->app, 0);
  for (int row = 17; row <= 24; ++row)
    expect_places(*rig, {{row, 1, "                   ", 0}});
  for (int row = 18; row <= 23; ++row)
    expect_places(*rig, {{row, 69, "            ", 0}});
  st.editor.arc_mode = 0;
  show_drawing_legend(rig->app, 1);
  expect_places(*rig, {{17, 1, "(Ｘ軸＋) X        ", 14},
                       {20, 69, "(ＢＳ)ｶｯﾄﾗｽﾄ", 11},
                       {22, 69, " 始点を指定 ", 12}});
}

TEST(Legend, OtherModesDrawNothingButFlushTheKeyboard) {
  auto rig = test::make_editor();
  rig->backend.press(test::char_key('X'));
  // Without this step the key might not be in the buffer yet, and the -1 below would say nothing
  // about the flush.
  rig->sys.wait_key_or_time(0);  // the key arrives in the buffer
  show_drawing_legend(rig->app, 3);
  EXPECT_EQ(rig->sys.read_key(), -1);
  expect_places(*rig, {{17, 1, "                   ", 0}});
}

// The legend ends on row 18: with a line break after the blanks, none
// after the arc line, so the text cursor is left where the next print
// without a locate would go.
TEST(Legend, WhereTheTextCursorIsLeft) {
  const struct {
    int mode;
    float arc_mode;
    int row, column;
  } cases[] = {{0, 0, 19, 1}, {1, 0, 19, 1}, {2, 0, 19, 1}, {2, 1, 18, 78}};
  // The arc line "円を 描く" is 9 cells wide, so from column 69 it leaves the cursor at 78. A new rig
  // for each case keeps one cursor position from passing for the next.
  for (const auto& c : cases) {
    auto rig = test::make_editor();
    rig->st.editor.arc_mode = c.arc_mode;
    show_drawing_legend(rig->app, c.mode);
    EXPECT_EQ(rig->sys.screen.cursor_row(), c.row) << c.mode << c.arc_mode;
    EXPECT_EQ(rig->sys.screen.cursor_column(), c.column)
        << c.mode << c.arc_mode;
  }
}

// Phase 0 shows the anchor and phase 1 the end point; the 9s in the first two cases would give
// away the wrong one. Numbers are rounded down, not to the nearest or towards zero: -0.5 gives -1
// and 99.99 gives 99. A number that is not negative has a blank where the minus would stand.
TEST(Readout, ShowsTheCurrentPointAsWholeNumbers) {
  const struct {
    float phase;
    Point3 anchor, end;
    const char *x, *y, *z;
  } cases[] = {
      {0, {0, 0, 0}, {9, 9, 9}, "X= 0 mm     ", "Y= 0 mm     ", "Z= 0 mm     "},
      {0,
       {100, 20, 40},
       {9, 9, 9},
       "X= 100 mm     ",
       "Y= 20 mm     ",
       "Z= 40 mm     "},
      {1,
       {0, 0, 0},
       {-0.5f, 32.36f, 99.99f},
       "X=-1 mm     ",
       "Y= 32 mm     ",
       "Z= 99 mm     "},
  };
  for (const auto& c : cases) {
    auto rig = test::make_editor();
    State& st = rig->st;
    st.editor.cursor_phase = c.phase;
    set_anchor_point(st, c.anchor);
    set_end_point(st, c.end);
    show_cursor_readout(rig->app, 1);
    expect_places(*rig, {{3, 15, c.x, 3}, {4, 15, c.y, 4}, {5, 15, c.z, 5}});
  }
}

// "X=-100 mm" covers 9 cells and "X= 0 mm" only 7; the five blanks printed after it wipe the two
// left over.
TEST(Readout, TrailingBlanksClearALongerNumber) {
  auto rig = test::make_editor();
  State& st = rig->st;
  set_anchor_point(st, {-100, 0, 0});
  show_cursor_readout(rig->app, 1);
  set_anchor_point(st, {0, 0, 0});
  show_cursor_readout(rig->app, 1);
  EXPECT_EQ(rig->text(3, 15, 14), "X= 0 mm       ");
}

// The radius comes from first_leg, sign included. Once arc mode is off, the next call must blank
// the row, or the old radius would stay on the screen.
TEST(Readout, TheArcRadiusRowInArcModeOnly) {
  auto rig = test::make_editor();
  State& st = rig->st;
  st.editor.arc_mode = 1;
  st.editor.cursor_phase = 1;
  st.arc.first_leg = -40;
  show_cursor_readout(rig->app, 1);
  expect_places(*rig, {{7, 15, "R =-40 mm   ", 1}});
  st.editor.arc_mode = 0;
  st.arc.first_leg = 0;
  show_cursor_readout(rig->app, 1);
  expect_places(*rig, {{7, 15, "             ", 7}});
}

TEST(Readout, ClearingBlanksItsRowsAndTheBottomBar) {
  auto rig = test::make_editor();
  // Marks are put on the rows first, so the blanks found afterwards can only come from the
  // clearing.
  for (int row : {3, 4, 5, 7, 9, 10})
    rig->sys.screen.text_locate(row, 15), rig->sys.screen.text_print("#####");
  show_cursor_readout(rig->app, 0);
  for (int row : {3, 4, 5, 9, 10})
    expect_places(*rig, {{row, 15, "             ", 7}});
  // Row 7 is apart from the loop because its blanks are in colour 1, not 7.
  expect_places(*rig, {{7, 15, "             ", 1}});
  EXPECT_EQ(rig->text(25, 1, 80), std::string(80, ' '));
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(rig->colour(25, c), 15);
}

}  // namespace
}  // namespace wv
