// The two graphics pages: window mapping, lines, boxes, circles, paint,
// pixel blocks and clipping to the viewport.
#include <gtest/gtest.h>

#include "platform/machine/graphics.h"

namespace wv {
namespace {

// The program's screen: viewport (20, 20)-(620, 380) on both pages.
Graphics program_screen() {
  Graphics gfx;
  for (int page = 0; page < 2; ++page) {
    gfx.set_pages(page, 0);
    gfx.set_viewport(20, 20, 620, 380);
  }
  gfx.set_pages(0, 0);
  return gfx;
}

// A window in which one unit is one pixel: window (x, y) is pixel
// (20 + x, 380 - y).
void pixel_window(Graphics& gfx) { gfx.set_window(0, 0, 600, 360); }

int count_colour(const Graphics& gfx, int page, int colour) {
  int n = 0;
  for (int y = 0; y < SCREEN_HEIGHT; ++y)
    for (int x = 0; x < SCREEN_WIDTH; ++x)
      if (gfx.pixel(page, x, y) == colour) ++n;
  return n;
}

TEST(Graphics, WindowMapsOntoTheViewportWithYUp) {
  // At zoom 1 the window is 640 x 400 mm around the centre (cx, cy).
  Graphics gfx = program_screen();
  const float cx = 12.5f, cy = -30;
  gfx.set_window(cx - 320, cy - 200, cx + 320, cy + 200);
  struct {
    float x, y;
    int px, py;
  } cases[] = {
      {cx, cy, 320, 200},              // the centre of the viewport
      {cx - 320, cy + 200, 20, 20},    // upper-left corner
      {cx + 320, cy - 200, 620, 380},  // lower-right corner
      {cx + 50, cy + 50, 367, 155},    // 366.875 rounds up
      {cx - 50, cy - 50, 273, 245},    // 273.125 rounds down
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gfx.pixel_x(c.x), c.px) << c.x;
    EXPECT_EQ(gfx.pixel_y(c.y), c.py) << c.y;
  }
}

TEST(Graphics, HundredMillimetresAtZoomOne) {
  // 93.75 pixels across and 90 down, so the lines light 95 and 91 pixels.
  Graphics gfx = program_screen();
  gfx.set_window(-320, -200, 320, 200);
  gfx.draw_line(-50, 0, 50, 0, 7);
  EXPECT_EQ(count_colour(gfx, 0, 7), 95);
  gfx.clear_graphics();
  gfx.draw_line(0, -50, 0, 50, 7);
  EXPECT_EQ(count_colour(gfx, 0, 7), 91);
}

TEST(Graphics, LineLightsBothEndsAndStaysConnected) {
  Graphics gfx = program_screen();
  pixel_window(gfx);
  gfx.draw_line(10, 10, 110, 47, 3);
  EXPECT_EQ(gfx.pixel(0, 30, 370), 3);
  EXPECT_EQ(gfx.pixel(0, 130, 333), 3);
  // One pixel per column along the longer axis.
  EXPECT_EQ(count_colour(gfx, 0, 3), 101);
  for (int x = 30; x <= 130; ++x) {
    int lit = 0;
    for (int y = 333; y <= 370; ++y) lit += gfx.pixel(0, x, y) == 3;
    EXPECT_EQ(lit, 1) << x;
  }
}

TEST(Graphics, DrawingIsClippedToTheViewport) {
  Graphics gfx = program_screen();
  gfx.set_window(-320, -200, 320, 200);
  // Lines reaching far beyond the screen, as long axes do at high zoom.
  gfx.draw_line(-1e9f, 0, 1e9f, 0, 2);
  gfx.draw_line(0, -3e9f, 0, 3e9f, 2);
  gfx.draw_line(-3e30f, -3e30f, 3e30f, -1e30f, 2);  // nowhere near the screen
  gfx.draw_line(-1e6f, -1e6f, 1e6f, 1e6f, 2);
  gfx.draw_box(-1000, -1000, 1000, 1000, 2);  // entirely around the viewport
  gfx.draw_circle(0, 0, 330, 2);
  EXPECT_EQ(gfx.pixel(0, 20, 200), 2);
  EXPECT_EQ(gfx.pixel(0, 620, 200), 2);
  EXPECT_EQ(gfx.pixel(0, 320, 20), 2);
  EXPECT_EQ(gfx.pixel(0, 320, 380), 2);
  for (int x = 0; x < SCREEN_WIDTH; ++x) {
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
      const bool inside = x >= 20 && x <= 620 && y >= 20 && y <= 380;
      const bool on_axis = inside && (y == 200 || x == 320);
      if (!inside || on_axis) {
        ASSERT_EQ(gfx.pixel(0, x, y), on_axis ? 2 : 0) << x << "," << y;
      }
    }
  }
}

TEST(Graphics, ViewportIsFilledWithColourZeroAndClearOnlyClearsIt) {
  Graphics gfx;
  gfx.set_window(0, 0, 639, 399);
  gfx.draw_box(0, 0, 639, 399, 5);  // the screen edge, outside the viewport
  gfx.draw_line(100, 200, 500, 200, 5);
  gfx.set_viewport(20, 20, 620, 380);
  EXPECT_EQ(gfx.pixel(0, 0, 0), 5);
  EXPECT_EQ(gfx.pixel(0, 300, 199), 0);
  gfx.set_window(0, 0, 600, 360);
  gfx.draw_line(0, 0, 600, 360, 6);
  gfx.clear_graphics();
  EXPECT_EQ(count_colour(gfx, 0, 6), 0);
  EXPECT_EQ(gfx.pixel(0, 639, 399), 5);
}

TEST(Graphics, BoxOutlinesTheRectangle) {
  Graphics gfx = program_screen();
  pixel_window(gfx);
  gfx.draw_box(110, 50, 100, 60, 4);  // corners in any order
  EXPECT_EQ(count_colour(gfx, 0, 4), 40);
  EXPECT_EQ(gfx.pixel(0, 120, 330), 4);
  EXPECT_EQ(gfx.pixel(0, 130, 320), 4);
  EXPECT_EQ(gfx.pixel(0, 125, 325), 0);
}

TEST(Graphics, CircleRadiusIsMeasuredAlongX) {
  // The drawing cursor: radius 5 mm at zoom 1 is 4.6875, five pixels, the
  // same up and down.
  Graphics gfx = program_screen();
  gfx.set_window(-320, -200, 320, 200);
  gfx.draw_circle(0, 0, 5, 6);
  for (auto [x, y] : {std::pair{325, 200}, {315, 200}, {320, 195}, {320, 205}})
    EXPECT_EQ(gfx.pixel(0, x, y), 6) << x << "," << y;
  EXPECT_EQ(gfx.pixel(0, 320, 200), 0);
  EXPECT_EQ(gfx.pixel(0, 326, 200), 0);
  EXPECT_EQ(gfx.pixel(0, 320, 194), 0);
}

TEST(Graphics, PaintFillsInsideTheBorder) {
  Graphics gfx = program_screen();
  gfx.set_window(-320, -200, 320, 200);
  gfx.draw_circle(0, 0, 5, 6);
  const int border_pixels = count_colour(gfx, 0, 6);
  gfx.paint(0, 0, 4, 6);
  EXPECT_EQ(gfx.pixel(0, 320, 200), 4);
  EXPECT_EQ(gfx.pixel(0, 323, 202), 4);
  EXPECT_EQ(count_colour(gfx, 0, 6), border_pixels);
  // The fill stays inside: nothing outside the circle's square changed.
  const int filled = count_colour(gfx, 0, 4);
  EXPECT_GT(filled, 40);
  EXPECT_LT(filled, 11 * 11);
  EXPECT_EQ(gfx.pixel(0, 326, 200), 0);
}

TEST(Graphics, PaintCrossesPixelsOfTheFillColour) {
  // Every pixel that is not of the border colour belongs to the region.
  Graphics gfx = program_screen();
  pixel_window(gfx);
  gfx.draw_box(0, 0, 40, 40, 6);
  gfx.draw_line(20, 1, 20, 39, 4);  // divides the box, in the fill colour
  gfx.draw_line(5, 5, 10, 5, 2);    // another colour inside
  gfx.paint(10, 20, 4, 6);
  EXPECT_EQ(gfx.pixel(0, 20 + 30, 380 - 20), 4);
  EXPECT_EQ(gfx.pixel(0, 20 + 7, 380 - 5), 4);
  EXPECT_EQ(count_colour(gfx, 0, 4), 39 * 39);
}

TEST(Graphics, PaintIsBoundedByTheViewport) {
  Graphics gfx;
  gfx.set_viewport(100, 100, 199, 149);
  gfx.set_window(0, 0, 99, 49);
  gfx.paint(50, 25, 3, 7);
  EXPECT_EQ(count_colour(gfx, 0, 3), 100 * 50);
  EXPECT_EQ(gfx.pixel(0, 99, 120), 0);
  EXPECT_EQ(gfx.pixel(0, 200, 120), 0);
}

TEST(Graphics, PaintOnTheBorderColourOrOutsideDoesNothing) {
  Graphics gfx = program_screen();
  pixel_window(gfx);
  gfx.draw_box(0, 0, 40, 40, 6);
  gfx.paint(0, 20, 4, 6);     // seed on the border
  gfx.paint(-100, 20, 4, 6);  // seed outside the viewport
  EXPECT_EQ(count_colour(gfx, 0, 4), 0);
}

TEST(Graphics, PagesAreIndependent) {
  Graphics gfx = program_screen();
  pixel_window(gfx);
  gfx.set_pages(0, 1);
  gfx.draw_line(0, 0, 100, 0, 7);
  gfx.set_pages(1, 0);
  gfx.draw_line(0, 10, 100, 10, 5);
  EXPECT_EQ(gfx.pixel(0, 20, 380), 7);
  EXPECT_EQ(gfx.pixel(1, 20, 380), 0);
  EXPECT_EQ(gfx.pixel(1, 20, 370), 5);
  EXPECT_EQ(gfx.pixel(0, 20, 370), 0);
  // Clearing the drawing page leaves the shown one alone.
  gfx.clear_graphics();
  EXPECT_EQ(gfx.pixel(1, 20, 370), 0);
  EXPECT_EQ(gfx.pixel(0, 20, 380), 7);
}

TEST(Graphics, VersionCountsOnlyWhatTheMonitorShows) {
  Graphics gfx = program_screen();
  pixel_window(gfx);
  gfx.set_pages(1, 0);
  auto v = gfx.version();
  gfx.draw_line(0, 0, 50, 50, 7);  // hidden page
  gfx.clear_graphics();
  EXPECT_EQ(gfx.version(), v);
  gfx.set_pages(0, 1);  // flip
  EXPECT_GT(gfx.version(), v);
  v = gfx.version();
  gfx.set_pages(1, 1);
  EXPECT_EQ(gfx.version(), v);
  gfx.draw_line(0, 0, 50, 50, 7);  // shown page
  EXPECT_GT(gfx.version(), v);
}

TEST(Graphics, PutBlockThenGetBlockReturnsTheSamePixels) {
  Graphics gfx = program_screen();
  pixel_window(gfx);
  gfx.draw_line(0, 0, 30, 20, 7);
  gfx.draw_box(2, 3, 25, 17, 4);
  gfx.draw_circle(15, 10, 6, 6);
  gfx.paint(15, 10, 5, 6);
  const PixelBlock block = gfx.get_block(0, 0, 30, 20);
  ASSERT_EQ(block.width, 31);
  ASSERT_EQ(block.height, 21);
  // Lower-left corner at (200, 100): the block extends up and right.
  gfx.set_pages(1, 0);
  gfx.put_block(200, 100, block);
  EXPECT_EQ(gfx.pixel(1, 220, 280), block.pixels[20 * 31]);  // lower left
  const PixelBlock copy = gfx.get_block(200, 100, 230, 120);
  EXPECT_EQ(copy.width, block.width);
  EXPECT_EQ(copy.height, block.height);
  EXPECT_EQ(copy.pixels, block.pixels);
}

TEST(Graphics, BlocksAreClippedToTheViewport) {
  Graphics gfx = program_screen();
  pixel_window(gfx);
  // A capture reaching over the viewport edge holds only the inside part.
  const PixelBlock edge = gfx.get_block(-10, -10, 9, 9);
  EXPECT_EQ(edge.width, 10);
  EXPECT_EQ(edge.height, 10);
  EXPECT_EQ(gfx.get_block(-50, -50, -20, -20).pixels.size(), 0u);

  PixelBlock block;
  block.width = 40;
  block.height = 30;
  block.pixels.assign(40 * 30, 3);
  // Half out at the upper-right corner, then wholly out.
  gfx.put_block(580, 340, block);
  gfx.put_block(-1e9f, 1e9f, block);
  EXPECT_EQ(count_colour(gfx, 0, 3), 21 * 21);
  EXPECT_EQ(gfx.pixel(0, 620, 20), 3);
  EXPECT_EQ(gfx.pixel(0, 621, 20), 0);
  EXPECT_EQ(gfx.pixel(0, 620, 19), 0);
}

}  // namespace
}  // namespace wv
