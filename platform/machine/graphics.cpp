/*
 * Draws lines, boxes, circles, fills and pixel blocks into two pages held in memory, one byte per
 * pixel. Window coordinates pass through map_x and map_y to fractional screen positions, then
 * through round_pixel to whole pixels, and the result is cut to the viewport before it reaches the
 * drawing page. Viewport, window and page choice are shared state, so a drawing call uses whatever
 * was set last. Operations that change pixels finish with touched, which raises the version count
 * only when the drawing page is also the shown one.
 */
#include "platform/machine/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <utility>

namespace wv {
namespace {

constexpr std::size_t PAGE_PIXELS =
    static_cast<std::size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT;
// Pixel positions far outside the screen are limited to this before they
// become integers; nothing that far out is ever drawn.
constexpr double FAR_PIXEL = 1e9;
// Circles with a larger pixel radius are left out (they would take
// millions of steps and pass far outside the screen).
constexpr long long MAX_CIRCLE_RADIUS = 1 << 22;

// Halves round upwards, also below zero: 2.5 gives 3 and -2.5 gives -2. The limit keeps the
// conversion to an integer defined, and NaN needs its own test because clamp cannot bound it.
long long round_pixel(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<long long>(
      std::floor(std::clamp(v, -FAR_PIXEL, FAR_PIXEL) + 0.5));
}

// Keeps the low three bits, so a stored index stays in 0..7: colour 9 is stored as 1.
std::uint8_t colour_index(int colour) {
  return static_cast<std::uint8_t>(colour & 7);
}

// Liang-Barsky clipping of the segment (ax, ay)-(bx, by) to the rectangle;
// false when nothing of it lies inside.
bool clip_segment(double& ax, double& ay, double& bx, double& by, double x1,
                  double y1, double x2, double y2) {
  const double dx = bx - ax, dy = by - ay;
  double t0 = 0, t1 = 1;
  // Each pair p, q stands for one edge: left, right, top, bottom. The point at parameter t is on
  // the inner side of the edge when p * t <= q.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {ax - x1, x2 - ax, ay - y1, y2 - ay};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this edge, so it is either wholly outside it or not limited by
    // it; the test also avoids a division by zero.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    // A negative p means the segment enters across this edge, so t0 rises; a positive p means it
    // leaves, so t1 falls. For x from -10 to 10 against 0..5, t0 becomes 0.5 and t1 0.75, which
    // gives the ends 0 and 5.
    if (p[i] < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  const double sx = ax, sy = ay;
  // An end that was not cut keeps its exact value, so its rounding is the same as without
  // clipping.
  if (t1 < 1) {
    bx = sx + t1 * dx;
    by = sy + t1 * dy;
  }
  if (t0 > 0) {
    ax = sx + t0 * dx;
    ay = sy + t0 * dy;
  }
  return true;
}

}  // namespace

Graphics::Graphics() {
  for (auto& page : pages_) page.assign(PAGE_PIXELS, 0);
}

// Page numbers are reduced to their lowest bit, so they always index pages_. A new drawing page
// alone leaves the version as it is, since the shown image has not changed.
void Graphics::set_pages(int draw, int shown) {
  draw_page_ = draw & 1;
  const int new_shown = shown & 1;
  if (new_shown != shown_page_) ++version_;
  shown_page_ = new_shown;
}

void Graphics::set_viewport(int x1, int y1, int x2, int y2) {
  // Ordering the corners before limiting them keeps x1 <= x2 and y1 <= y2, so the viewport is at
  // least one pixel wide and high. A range of 700..800 across collapses to column 639.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  view_x1_ = std::clamp(x1, 0, SCREEN_WIDTH - 1);
  view_x2_ = std::clamp(x2, 0, SCREEN_WIDTH - 1);
  view_y1_ = std::clamp(y1, 0, SCREEN_HEIGHT - 1);
  view_y2_ = std::clamp(y2, 0, SCREEN_HEIGHT - 1);
  // Must follow the new bounds, as it clears whatever viewport is set at that moment. The window
  // is kept and from now on maps onto the new rectangle.
  clear_graphics();
}

void Graphics::clear_graphics() {
  std::uint8_t* page = page_data(draw_page_);
  const int width = view_x2_ - view_x1_ + 1;
  for (int y = view_y1_; y <= view_y2_; ++y)
    std::fill_n(page + y * SCREEN_WIDTH + view_x1_, width, 0);
  touched();
}

void Graphics::set_window(float left, float bottom, float right, float top) {
  win_left_ = left;
  win_bottom_ = bottom;
  win_right_ = right;
  win_top_ = top;
}

// The subtraction is done in double to limit rounding loss. With a viewport of 100..300 and a
// window of 0..10, x = 5 gives 100 + 5 * 200 / 10 = 200. A window with left greater than right
// mirrors the picture.
double Graphics::map_x(float x) const {
  const double span = static_cast<double>(win_right_) - win_left_;
  if (span == 0) return view_x1_;  // a window without width maps to its edge
  return view_x1_ +
         (static_cast<double>(x) - win_left_) * (view_x2_ - view_x1_) / span;
}

// Measured down from the window's top because screen rows grow downwards: with the initial window
// and viewport, y = 0 lands on row 399.
double Graphics::map_y(float y) const {
  const double span = static_cast<double>(win_top_) - win_bottom_;
  if (span == 0) return view_y1_;
  return view_y1_ +
         (static_cast<double>(win_top_) - y) * (view_y2_ - view_y1_) / span;
}

int Graphics::pixel_x(float x) const {
  return static_cast<int>(round_pixel(map_x(x)));
}

int Graphics::pixel_y(float y) const {
  return static_cast<int>(round_pixel(map_y(y)));
}

void Graphics::draw_line(float x1, float y1, float x2, float y2, int colour) {
  double ax = map_x(x1), ay = map_y(y1), bx = map_x(x2), by = map_y(y2);
  if (std::isnan(ax) || std::isnan(ay) || std::isnan(bx) || std::isnan(by))
    return;
  // Clip the exact line first, so ends far outside the screen neither
  // overflow nor cost time; the ends inside keep their rounded pixel.
  if (!clip_segment(ax, ay, bx, by, view_x1_ - 0.5, view_y1_ - 0.5,
                    view_x2_ + 0.5, view_y2_ + 0.5))
    return;
  // An end on the right or bottom margin can round to one pixel outside: 639.5 becomes 640.
  // pixel_line has a separate loop for such ends.
  pixel_line(static_cast<int>(round_pixel(ax)),
             static_cast<int>(round_pixel(ay)),
             static_cast<int>(round_pixel(bx)),
             static_cast<int>(round_pixel(by)), colour);
  touched();
}

void Graphics::pixel_line(int x0, int y0, int x1, int y1, int colour) {
  // The ends are clipped already, to within half a pixel: pull them onto
  // the viewport, then walk one pixel per step along the longer axis
  // (Bresenham) without a test per pixel.
  auto inside = [&](int x, int y) {
    return x >= view_x1_ && x <= view_x2_ && y >= view_y1_ && y <= view_y2_;
  };
  std::uint8_t* page = page_data(draw_page_);
  const std::uint8_t index = colour_index(colour);
  if (!inside(x0, y0) || !inside(x1, y1)) {
    // Rare: an end on the outer half-pixel margin; plot with tests.
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (true) {
      if (inside(x0, y0)) page[y0 * SCREEN_WIDTH + x0] = index;
      if (x0 == x1 && y0 == y1) break;
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x0 += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y0 += sy;
      }
    }
    return;
  }
  // Both ends are inside the viewport, and so is every pixel between them, which is why this loop
  // can write through a moving pointer without tests.
  const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  const int step_x = x0 < x1 ? 1 : -1;
  const int step_y = y0 < y1 ? SCREEN_WIDTH : -SCREEN_WIDTH;
  std::uint8_t* p = page + y0 * SCREEN_WIDTH + x0;
  // The same pixels as the symmetric form: err = dx - dy, stepping x when
  // 2 err >= -dy and y when 2 err <= dx.
  int err = dx - dy;
  // Runs max(dx, dy) + 1 times, so both ends are drawn. From (0,0) to (3,1) err starts at 2 and
  // the pixels are (0,0), (1,0), (2,1), (3,1).
  for (int n = std::max(dx, dy); n >= 0; --n) {
    *p = index;
    // Both tests must use the error from before this step; when both hold, the move is diagonal.
    const int e2 = 2 * err;
    if (e2 >= -dy) {
      err -= dy;
      p += step_x;
    }
    if (e2 <= dx) {
      err += dx;
      p += step_y;
    }
  }
}

void Graphics::draw_box(float x1, float y1, float x2, float y2, int colour) {
  long long left = round_pixel(map_x(x1)), right = round_pixel(map_x(x2));
  long long top = round_pixel(map_y(y1)), bottom = round_pixel(map_y(y2));
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // Only the range walked along the edges is limited. The edge positions stay as they were, so
  // plot drops an edge outside the viewport instead of moving it to the border.
  const long long xa = std::max<long long>(left, view_x1_);
  const long long xb = std::min<long long>(right, view_x2_);
  const long long ya = std::max<long long>(top, view_y1_);
  const long long yb = std::min<long long>(bottom, view_y2_);
  for (long long x = xa; x <= xb; ++x) {
    plot(static_cast<int>(x), static_cast<int>(top), colour);
    plot(static_cast<int>(x), static_cast<int>(bottom), colour);
  }
  for (long long y = ya; y <= yb; ++y) {
    plot(static_cast<int>(left), static_cast<int>(y), colour);
    plot(static_cast<int>(right), static_cast<int>(y), colour);
  }
  touched();
}

void Graphics::draw_circle(float x, float y, float r, int colour) {
  const long long cx = round_pixel(map_x(x)), cy = round_pixel(map_y(y));
  const double span = static_cast<double>(win_right_) - win_left_;
  const double scale = span == 0 ? 0 : (view_x2_ - view_x1_) / span;
  const double radius_px = std::fabs(static_cast<double>(r) * scale);
  // Tested before rounding, because round_pixel would turn NaN into radius 0 and draw a dot.
  if (std::isnan(radius_px) || radius_px > MAX_CIRCLE_RADIUS) return;
  const long long radius = round_pixel(radius_px);
  // A circle wholly outside the viewport draws nothing.
  if (cx + radius < view_x1_ || cx - radius > view_x2_ ||
      cy + radius < view_y1_ || cy - radius > view_y2_)
    return;
  // Midpoint circle; the pixels are square, so one radius serves both axes.
  long long px = radius, py = 0, err = 1 - radius;
  auto put = [&](long long dx, long long dy) {
    const long long tx = cx + dx, ty = cy + dy;
    if (tx >= view_x1_ && tx <= view_x2_ && ty >= view_y1_ && ty <= view_y2_)
      plot(static_cast<int>(tx), static_cast<int>(ty), colour);
  };
  // Walks one eighth of the circle and mirrors it into the other seven. For radius 3 the points
  // are (3,0), (3,1) and (2,2), after which px falls below py.
  while (px >= py) {
    put(px, py);
    put(py, px);
    put(-py, px);
    put(-px, py);
    put(-px, -py);
    put(-py, -px);
    put(py, -px);
    put(px, -py);
    ++py;
    if (err < 0) {
      err += 2 * py + 1;
    } else {
      --px;
      err += 2 * (py - px) + 1;
    }
  }
  touched();
}

void Graphics::paint(float x, float y, int fill, int border) {
  const long long sx = round_pixel(map_x(x)), sy = round_pixel(map_y(y));
  if (sx < view_x1_ || sx > view_x2_ || sy < view_y1_ || sy > view_y2_) return;
  std::uint8_t* page = page_data(draw_page_);
  const std::uint8_t border_index = colour_index(border);
  const std::uint8_t fill_index = colour_index(fill);
  auto at = [&](int px, int py) -> std::uint8_t& {
    return page[py * SCREEN_WIDTH + px];
  };
  // A start on the border colour fills nothing and leaves the version unchanged.
  if (at(static_cast<int>(sx), static_cast<int>(sy)) == border_index) return;

  // Scan-line fill with an explicit stack. The region is every pixel that
  // is not of the border colour (pixels of the fill colour included), so
  // visited pixels are marked apart from their colour.
  const int width = view_x2_ - view_x1_ + 1;
  const int height = view_y2_ - view_y1_ + 1;
  // Without these marks a filled pixel would still count as open, since it need not have the
  // border colour, and the fill would never end.
  std::vector<std::uint8_t> visited(static_cast<std::size_t>(width) * height,
                                    0);
  auto seen = [&](int px, int py) -> std::uint8_t& {
    return visited[static_cast<std::size_t>(py - view_y1_) * width +
                   (px - view_x1_)];
  };
  auto open = [&](int px, int py) {
    return !seen(px, py) && at(px, py) != border_index;
  };
  std::vector<std::pair<int, int>> stack;
  stack.emplace_back(static_cast<int>(sx), static_cast<int>(sy));
  while (!stack.empty()) {
    auto [px, py] = stack.back();
    stack.pop_back();
    // A start point may have been filled by another run since it was pushed.
    if (!open(px, py)) continue;
    int left = px, right = px;
    while (left > view_x1_ && open(left - 1, py)) --left;
    while (right < view_x2_ && open(right + 1, py)) ++right;
    for (int i = left; i <= right; ++i) {
      at(i, py) = fill_index;
      seen(i, py) = 1;
    }
    for (int ny : {py - 1, py + 1}) {
      if (ny < view_y1_ || ny > view_y2_) continue;
      bool in_run = false;
      for (int i = left; i <= right; ++i) {
        const bool o = open(i, ny);
        // One start point per open run is enough, as the run is widened when popped. If columns 3,
        // 4, 7 and 8 are open in the next row, only 3 and 7 are pushed.
        if (o && !in_run) stack.emplace_back(i, ny);
        in_run = o;
      }
    }
  }
  touched();
}

PixelBlock Graphics::get_block(float x1, float y1, float x2, float y2) const {
  long long left = round_pixel(map_x(x1)), right = round_pixel(map_x(x2));
  long long top = round_pixel(map_y(y1)), bottom = round_pixel(map_y(y2));
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  left = std::max<long long>(left, view_x1_);
  right = std::min<long long>(right, view_x2_);
  top = std::max<long long>(top, view_y1_);
  bottom = std::min<long long>(bottom, view_y2_);
  PixelBlock block;
  // Nothing of the rectangle is in the viewport; the block keeps width and height 0, which
  // put_block ignores.
  if (left > right || top > bottom) return block;
  block.width = static_cast<int>(right - left + 1);
  block.height = static_cast<int>(bottom - top + 1);
  block.pixels.resize(static_cast<std::size_t>(block.width) * block.height);
  const std::uint8_t* page = page_pixels(draw_page_);
  for (int row = 0; row < block.height; ++row) {
    const std::uint8_t* from =
        page + (top + row) * SCREEN_WIDTH + static_cast<int>(left);
    std::copy_n(
        from, block.width,
        block.pixels.begin() + static_cast<std::ptrdiff_t>(row) * block.width);
  }
  return block;
}

void Graphics::put_block(float x, float y, const PixelBlock& block) {
  // The size test keeps the copy below from reading past the end of pixels when the stated width
  // and height do not match the data.
  if (block.width <= 0 || block.height <= 0 ||
      block.pixels.size() <
          static_cast<std::size_t>(block.width) * block.height)
    return;
  const long long left = round_pixel(map_x(x));
  // The window point names the bottom row, so the top lies height - 1 rows higher: a block 10 high
  // placed at row 50 covers 41..50.
  const long long top = round_pixel(map_y(y)) - (block.height - 1);
  std::uint8_t* page = page_data(draw_page_);
  for (int row = 0; row < block.height; ++row) {
    const long long ty = top + row;
    if (ty < view_y1_ || ty > view_y2_) continue;
    const long long first = std::max<long long>(left, view_x1_);
    const long long last =
        std::min<long long>(left + block.width - 1, view_x2_);
    // Colour 0 is copied like the others, so a block replaces what was under it. Source columns
    // count from the unclipped left: with left at -5, screen column 0 takes block column 5.
    for (long long tx = first; tx <= last; ++tx)
      page[ty * SCREEN_WIDTH + tx] = colour_index(
          block.pixels[static_cast<std::size_t>(row) * block.width +
                       static_cast<std::size_t>(tx - left)]);
  }
  touched();
}

// Checks against the whole screen, not the viewport, and gives 0 outside it.
std::uint8_t Graphics::pixel(int page, int x, int y) const {
  if (x < 0 || x >= SCREEN_WIDTH || y < 0 || y >= SCREEN_HEIGHT) return 0;
  return page_pixels(page)[y * SCREEN_WIDTH + x];
}

const std::uint8_t* Graphics::page_pixels(int page) const {
  return pages_[page & 1].data();
}

std::uint8_t* Graphics::page_data(int page) { return pages_[page & 1].data(); }

// Leaves the version alone; the caller calls touched once after its last pixel.
void Graphics::plot(int x, int y, int colour) {
  if (x < view_x1_ || x > view_x2_ || y < view_y1_ || y > view_y2_) return;
  page_data(draw_page_)[y * SCREEN_WIDTH + x] = colour_index(colour);
}

void Graphics::touched() {
  if (draw_page_ == shown_page_) ++version_;
}

}  // namespace wv
