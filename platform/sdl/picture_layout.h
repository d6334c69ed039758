// Where the 640 x 400 picture goes in a window or on a screen: at a whole
// scale (each pixel n x n, the largest n that fits) or fitted (the largest
// scale that fits, whole or not), aspect kept, centred, black around it.
// Plain arithmetic, shared by the window backend and its tests.
#pragma once

namespace wv {

struct PictureLayout {
  int x = 0, y = 0, w = 0, h = 0;  // the picture's rectangle in the output
  // n > 0: the picture is exactly n x n output pixels a pixel (drawn with
  // nearest neighbour); 0: a fractional scale.
  int whole_scale = 0;
  // A fractional scale is drawn sharp: each pixel first becomes
  // prescale x prescale (nearest neighbour, the next whole factor above),
  // then that picture is filtered linearly down to w x h, so that only the
  // edges between pixels are blended and every pixel keeps its width.
  int prescale = 1;
};

// The largest whole scale of the picture that fits w x h; 0 when not even
// the picture itself fits.
int largest_whole_scale(int w, int h);
// The picture at the largest whole scale that fits (at least 1), centred.
PictureLayout whole_layout(int w, int h);
// The picture as large as fits, whole or not: it fills the output's width
// or its height.
PictureLayout fit_layout(int w, int h);

}  // namespace wv
