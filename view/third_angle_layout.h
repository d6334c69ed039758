// The numbers of the third-angle layout: margins, the origin of the
// composed picture, the capture rectangles and the sizes of the three pixel
// blocks, all from the model's extents. Pure rules, no state.
#pragma once

namespace wv {

// The largest extent is shown this many window units large.
constexpr float THIRD_ANGLE_SIZE = 90;
// More segments than this always make the display work on a scaled copy.
constexpr float THIRD_ANGLE_MAX_SEGMENTS = 220;
// The memory the three blocks may take, in bytes of the PC-98 block format
// (four planes of one bit per pixel). It stands in for the free memory of
// the PC-98, which a modern host cannot meaningfully report: a fixed
// 128 KiB, more than the 90 408 bytes of the largest layout an unscaled
// model can need (extent 200 on all three axes), so here only the segment
// count and the extent lead to pre-scaling.
constexpr float THIRD_ANGLE_FREE_BYTES = 131072;

// A rectangle by two opposite corners in window coordinates.
struct WindowRect {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct ThirdAngleLayout {
  float half_extent = 0;  // h = INT(E / 2)
  float view_margin = 0;  // m = INT(E / 10) + 1
  float width = 0;        // W = 2m + E + h
  float total_width = 0;  // T = 2m + W + mz
  float x0 = 0;           // -INT(T / 2): lower-left corner of the front view
  float y0 = 0;           // -INT(T * 400 / 1200)
  // Block sizes in bytes: four planes of one bit per pixel and a 4-byte
  // header, from the capture rectangles in window units.
  float front_bytes = 0, plan_bytes = 0, right_bytes = 0;
  float total_bytes = 0;  // S
  // What each view's capture encloses, in the window of that view.
  WindowRect front_capture, plan_capture, right_capture;
  // Lower-left corners of the blocks in the composed picture.
  float front_x = 0, front_y = 0;
  float plan_x = 0, plan_y = 0;
  float right_x = 0, right_y = 0;
};

// The layout for the largest extent and the three per-axis extents.
ThirdAngleLayout third_angle_layout(float extent, float extent_x,
                                    float extent_y, float extent_z);
// 90 / extent, but never above 1 (small solids are not enlarged). The
// extent must be above 0.
float third_angle_zoom(float extent);
// Whether the display has to scale the model down to whole window units
// first: too little memory for the blocks, too many segments or too large.
bool needs_prescaling(const ThirdAngleLayout& layout, float segment_count,
                      float extent, float free_bytes);
// One model coordinate of the scaled copy: whole window units.
float prescaled(float coordinate, float zoom);

}  // namespace wv
