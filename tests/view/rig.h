// The shared rig as the view handlers find the service layer (the main
// screen's viewport and traps), and a box model for them.
#pragma once

#include <memory>

#include "tests/support/rig.h"

namespace wv::test {

inline std::unique_ptr<Rig> make_rig() {
  return std::make_unique<Rig>(RigStart::main_screen);
}

// The twelve edges of the box 0..a x 0..b x 0..c, centred.
inline void load_box(State& st, float a, float b, float c) {
  const float corners[8][3] = {{0, 0, 0}, {a, 0, 0}, {a, b, 0}, {0, b, 0},
                               {0, 0, c}, {a, 0, c}, {a, b, c}, {0, b, c}};
  const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                            {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  WireModel& m = st.model;
  m.model_x[0] = a / 2;
  m.model_y[0] = b / 2;
  m.model_z[0] = c / 2;
  for (int k = 0; k < 12; ++k) {
    for (int end = 0; end < 2; ++end) {
      const float* p = corners[edges[k][end]];
      m.model_x[2 * k + 1 + end] = p[0];
      m.model_y[2 * k + 1 + end] = p[1];
      m.model_z[2 * k + 1 + end] = p[2];
    }
  }
  m.segment_count = 12;
}

}  // namespace wv::test
