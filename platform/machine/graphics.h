// Two 640 x 400 graphics pages of colour indices 0..7, with a drawing page
// and a shown page chosen independently, a viewport that clips and a world
// window with y up mapped onto it. Plain C++, shared by every backend.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace wv {

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 400;

// An exact copy of a rectangle of pixels (colour indices), row 0 on top.
struct PixelBlock {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height, row by row
};

class Graphics {
 public:
  Graphics();

  // Page that drawing goes to and page on the monitor (0 or 1 each).
  void set_pages(int draw, int shown);
  // Clip and target rectangle (x1, y1)-(x2, y2) in screen pixels, corners
  // included, on the drawing page; the rectangle is filled with colour 0.
  void set_viewport(int x1, int y1, int x2, int y2);
  // Fill the viewport of the drawing page with colour 0.
  void clear_graphics();
  // World window (left..right) x (bottom..top), y up, mapped linearly onto
  // the viewport: px = x1 + (x - left) * (x2 - x1) / (right - left), py =
  // y1 + (top - y) * (y2 - y1) / (top - bottom), rounded to nearest.
  void set_window(float left, float bottom, float right, float top);
  // Solid line between two window points, clipped to the viewport.
  void draw_line(float x1, float y1, float x2, float y2, int colour);
  // Outline of the rectangle with these opposite window corners.
  void draw_box(float x1, float y1, float x2, float y2, int colour);
  // Circle around a window point; r in window units along x. Drawn round on
  // the monitor (square pixels: the same pixel radius down as across).
  void draw_circle(float x, float y, float r, int colour);
  // Flood fill from a window point over every pixel that is not of the
  // border colour, bounded by the border colour and the viewport.
  void paint(float x, float y, int fill, int border);
  // The pixels of the rectangle with these opposite window corners, clipped
  // to the viewport, from the drawing page.
  PixelBlock get_block(float x1, float y1, float x2, float y2) const;
  // Copy a block onto the drawing page with its lower-left corner at the
  // window point; pixels outside the viewport are left out.
  void put_block(float x, float y, const PixelBlock& block);

  // Window point to screen pixel, by the mapping above.
  int pixel_x(float x) const;
  int pixel_y(float y) const;
  // Read access for dumps, composition and tests.
  int drawing_page() const { return draw_page_; }
  int shown_page() const { return shown_page_; }
  std::uint8_t pixel(int page, int x, int y) const;
  const std::uint8_t* page_pixels(int page) const;
  // Incremented when the shown page changes or is drawn on while shown.
  std::uint64_t version() const { return version_; }

 private:
  std::uint8_t* page_data(int page);
  void plot(int x, int y, int colour);
  // Window point to pixel position, before rounding.
  double map_x(float x) const;
  double map_y(float y) const;
  // Line between two pixels (ends included), clipped pixel by pixel.
  void pixel_line(int x0, int y0, int x1, int y1, int colour);
  // Counts a change of the drawing page when it is the shown one.
  void touched();

  std::vector<std::uint8_t> pages_[2];
  int draw_page_ = 0;
  int shown_page_ = 0;
  int view_x1_ = 0, view_y1_ = 0, view_x2_ = SCREEN_WIDTH - 1,
      view_y2_ = SCREEN_HEIGHT - 1;
  float win_left_ = 0, win_bottom_ = 0, win_right_ = SCREEN_WIDTH - 1,
        win_top_ = SCREEN_HEIGHT - 1;
  std::uint64_t version_ = 0;
};

}  // namespace wv
