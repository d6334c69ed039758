// The main screen: header, menu labels and the bottom bar.
#include <gtest/gtest.h>

#include <memory>

#include "core/screen_layout.h"
#include "tests/support/rig.h"

namespace wv {
namespace {

using test::Rig;

// A number that is not negative keeps a blank for its sign, hence the gap after each "=", and a
// whole number shows no decimal point.
TEST(StatusSizes, UseTheConsoleNumberForm) {
  EXPECT_EQ(status_sizes(100, 20), "size= 100 mm  unit= 20 mm");
  EXPECT_EQ(status_sizes(1000, 2.5f), "size= 1000 mm  unit= 2.5 mm");
}

// The name has 14 letters, but from column 71 only 10 cells are left in the row, so it ends at J.
TEST(ScreenLayout, HeaderHoldsTheTitleAndACutModelName) {
  auto rig = std::make_unique<Rig>();
  rig->app.st.title_text = "TITLE";
  rig->app.st.model_name = "ABCDEFGHIJKLMN";
  setup_screen(rig->app);
  const TextScreen& screen = rig->sys.screen;
  EXPECT_EQ(rig->text(1, 13, 5), "TITLE");
  EXPECT_EQ(screen.cell(1, 13).colour, 11);
  EXPECT_EQ(rig->text(1, 71, 10), "ABCDEFGHIJ");
  EXPECT_EQ(screen.cell(1, 71).colour, 14);
  // The name does not run on into the menu.
  EXPECT_EQ(screen.cell(2, 1).code, ' ');
  // Row 1, the header, lies outside the text window.
  EXPECT_EQ(screen.window_top(), 2);
  EXPECT_EQ(screen.window_bottom(), 25);
}

TEST(ScreenLayout, SetUpSwitchesEveryTrapOn) {
  auto rig = std::make_unique<Rig>();
  setup_screen(rig->app);
  for (int key : {1, 7, 10, 11, 14, 30})
    EXPECT_TRUE(rig->sys.key_trap_is_on(key)) << key;
}

// The test sets no sizes: 100 and 20 are what the rig's state starts with. The text fills columns
// 52 to 76.
TEST(ScreenLayout, DrawingModeShowsTheSizesInTheBottomBar) {
  auto rig = std::make_unique<Rig>();
  rig->app.st.editor.drawing_mode = 1;
  draw_menu(rig->app);
  EXPECT_EQ(rig->text(25, 52, 25), "size= 100 mm  unit= 20 mm");
  EXPECT_EQ(rig->sys.screen.cell(25, 52).colour, 15);
  EXPECT_EQ(rig->text(25, 30, 11), "      SPACE");
}

// Written with all their digits these sizes need 36 cells, and from column 52 the row has 29.
// Colour 15 in column 80 shows that the text is cut only at the row's last cell.
TEST(ScreenLayout, LongSizesAreCutAtTheEndOfTheRow) {
  auto rig = std::make_unique<Rig>();
  rig->app.st.editor.drawing_mode = 1;
  rig->app.st.editor.work_size = 123.4567f;
  rig->app.st.editor.grid_unit = 1.234567f;
  draw_menu(rig->app);
  // Nothing wrapped: the screen did not scroll.
  EXPECT_EQ(rig->sys.screen.cell(24, 1).code, ' ');
  EXPECT_EQ(rig->text(25, 52, 6), "size= ");
  EXPECT_EQ(rig->sys.screen.cell(25, 80).colour, 15);
}

// The missing entry becomes ten blanks in colour 0, while row 13 is still drawn in its own place.
TEST(ScreenLayout, MenuLeavesTheCellsOfAKeyTakenAway) {
  auto rig = std::make_unique<Rig>();
  rig->app.st.enabled.load = 0;
  draw_menu(rig->app);
  EXPECT_EQ(rig->text(11, 71, 10), std::string(10, ' '));
  EXPECT_EQ(rig->sys.screen.cell(11, 71).colour, 0);
  EXPECT_EQ(rig->sys.screen.cell(13, 71).colour, 15);
}

}  // namespace
}  // namespace wv
