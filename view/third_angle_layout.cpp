#include "view/third_angle_layout.h"

#include <cmath>

#include "core/state.h"

namespace wv {
namespace {

// Bytes of the block of a capture (2m + across) x (2m + down) window units
// large: rows of whole bytes of eight pixels, four colour planes, a header
// of two words.
float block_bytes(float margin, float across, float down) {
  const float row_bytes = std::floor((2 * margin + across + 7) / 8);
  return std::floor(row_bytes * (2 * margin + down + 1) * 4 + 4);
}

}  // namespace

ThirdAngleLayout third_angle_layout(float extent, float extent_x,
                                    float extent_y, float extent_z) {
  ThirdAngleLayout l;
  const float e = extent, mx = extent_x, my = extent_y, mz = extent_z;
  const float m = std::floor(e / 10) + 1;
  l.half_extent = std::floor(e / 2);
  l.view_margin = m;
  l.width = 2 * m + e + l.half_extent;
  l.total_width = 2 * m + l.width + mz;
  l.x0 = -std::floor(l.total_width / 2);
  l.y0 = -std::floor(l.total_width * 400 / 1200);

  l.front_bytes = block_bytes(m, mx, my);
  l.plan_bytes = block_bytes(m, mx, mz);
  l.right_bytes = block_bytes(m, mz, my);
  l.total_bytes = l.front_bytes + l.plan_bytes + l.right_bytes;

  // The front view shows x 0..mx and y 0..my; the plan shows z downwards
  // (screen y = -z), the right side z to the left (screen x = -z).
  l.front_capture = {-m, -m, mx + m, my + m};
  l.plan_capture = {-m, -mz - m, mx + m, m};
  l.right_capture = {-mz - m, -m, m, my + m};

  // Plan above the front view, right side to its right: 3m between the
  // blocks, 5m between the outlines of the views.
  l.front_x = l.x0;
  l.front_y = l.y0;
  l.plan_x = l.x0;
  l.plan_y = l.y0 + my + 5 * m;
  l.right_x = l.x0 + mx + 5 * m;
  l.right_y = l.y0;
  return l;
}

float third_angle_zoom(float extent) {
  const float zoom = THIRD_ANGLE_SIZE / extent;
  return zoom > 1 ? 1 : zoom;
}

bool needs_prescaling(const ThirdAngleLayout& layout, float segment_count,
                      float extent, float free_bytes) {
  return free_bytes < layout.total_bytes ||
         segment_count > THIRD_ANGLE_MAX_SEGMENTS || extent > THIRD_ANGLE_LIMIT;
}

float prescaled(float coordinate, float zoom) {
  return std::floor(coordinate * zoom);
}

}  // namespace wv
