#include "core/model_measures.h"

#include <algorithm>

namespace wv {
namespace {

void axis_maxima(const State& st, float& ex, float& ey, float& ez) {
  ex = ey = ez = 0;
  const int last = last_model_point(st);
  for (int i = 1; i <= last; ++i) {
    if (st.model.model_x[i] > ex) ex = st.model.model_x[i];
    if (st.model.model_y[i] > ey) ey = st.model.model_y[i];
    if (st.model.model_z[i] > ez) ez = st.model.model_z[i];
  }
}

}  // namespace

int last_model_point(const State& st) {
  return 2 * std::clamp(index_of(st.model.segment_count), 0, MAX_SEGMENTS);
}

void compute_extent(State& st) {
  axis_maxima(st, st.extent.x, st.extent.y, st.extent.z);
  st.extent.largest = st.extent.x;
  if (st.extent.y > st.extent.largest) st.extent.largest = st.extent.y;
  if (st.extent.z > st.extent.largest) st.extent.largest = st.extent.z;
}

void recompute_centre(State& st) {
  float ex, ey, ez;
  axis_maxima(st, ex, ey, ez);
  st.model.model_x[0] = ex / 2;
  st.model.model_y[0] = ey / 2;
  st.model.model_z[0] = ez / 2;
}
}  // namespace wv
