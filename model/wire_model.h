// The wireframe model: point tables 0..MAX_POINT and the segment count.
// Point 0 is the reference centre; segment k runs from point 2k-1 to 2k.
#pragma once

#include <array>

namespace wv {

constexpr int MAX_POINT = 2000;
constexpr int MAX_SEGMENTS = MAX_POINT / 2;

using PointTable = std::array<float, MAX_POINT + 1>;

struct WireModel {
  PointTable model_x{}, model_y{}, model_z{};
  float segment_count = 0;
};

}  // namespace wv
