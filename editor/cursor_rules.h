// The pure rules of one cursor step along an axis inside the work cube
// [0, size] (axes 1 = X, 2 = Y, 3 = Z; d the signed step).
#pragma once

namespace wv {

constexpr bool within_cube(float v, float size) { return v >= 0 && v <= size; }

// The current point while no start point is fixed. X moves only when the
// step lands inside the cube; Y and Z move whenever the coordinate is
// inside now, and the clamp pulls an overshoot back onto the bound. The
// clamp applies to all three (a point left outside by a cut comes back).
constexpr float anchor_step(int axis, float v, float d, float size) {
  const bool moves =
      axis == 1 ? within_cube(v + d, size) : within_cube(v, size);
  if (moves) v = v + d;
  if (v < 0) v = 0;
  if (v > size) v = size;
  return v;
}

// The end point while a start point is fixed and no arc is entered: a step
// past a bound is refused, nothing is clamped.
constexpr float end_step(float v, float d, float size) {
  return within_cube(v + d, size) ? v + d : v;
}

}  // namespace wv
