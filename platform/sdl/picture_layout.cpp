/*
 * Works out, in whole numbers, the picture's centred rectangle in an output of w x h and the
 * factors for drawing it. An output without area gets the whole layout from either function.
 */
#include "platform/sdl/picture_layout.h"

#include <algorithm>

#include "platform/machine/graphics.h"

namespace wv {
namespace {

PictureLayout centred(int out_w, int out_h, int w, int h) {
  PictureLayout layout;
  layout.w = w;
  layout.h = h;
  layout.x = (out_w - w) / 2;
  layout.y = (out_h - h) / 2;
  return layout;
}

}  // namespace

int largest_whole_scale(int w, int h) {
  return std::max(0, std::min(w / SCREEN_WIDTH, h / SCREEN_HEIGHT));
}

PictureLayout whole_layout(int w, int h) {
  // An output smaller than the picture still gets scale 1, and centred then returns a negative
  // offset: a width of 600 gives x = -20.
  const int n = std::max(1, largest_whole_scale(w, h));
  PictureLayout layout = centred(w, h, SCREEN_WIDTH * n, SCREEN_HEIGHT * n);
  layout.whole_scale = n;
  layout.prescale = n;
  return layout;
}

PictureLayout fit_layout(int w, int h) {
  if (w <= 0 || h <= 0) return whole_layout(w, h);
  // Width-limited when w / 640 <= h / 400 (in whole numbers: no rounding
  // on the deciding side); the other side is rounded to the nearest pixel.
  const long long ww = w, hh = h;
  int pw, ph;
  if (ww * SCREEN_HEIGHT <= hh * SCREEN_WIDTH) {
    pw = w;
    ph = static_cast<int>((ww * SCREEN_HEIGHT * 2 + SCREEN_WIDTH) /
                          (2 * SCREEN_WIDTH));
  } else {
    ph = h;
    pw = static_cast<int>((hh * SCREEN_WIDTH * 2 + SCREEN_HEIGHT) /
                          (2 * SCREEN_HEIGHT));
  }
  PictureLayout layout = centred(w, h, pw, ph);
  if (pw % SCREEN_WIDTH == 0 && ph == pw / SCREEN_WIDTH * SCREEN_HEIGHT) {
    layout.whole_scale = pw / SCREEN_WIDTH;
    layout.prescale = layout.whole_scale;
  } else {
    // Rounded up, whole_scale staying 0: 1366 x 768 is height-limited, pw is 1228.8 rounded to
    // 1229, and both sides give prescale 2.
    layout.prescale = std::max((pw + SCREEN_WIDTH - 1) / SCREEN_WIDTH,
                               (ph + SCREEN_HEIGHT - 1) / SCREEN_HEIGHT);
  }
  return layout;
}

}  // namespace wv
