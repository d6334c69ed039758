#include "drawing/model_segments.h"

#include <algorithm>
#include <cmath>

namespace wv {

std::vector<Segment3d> segments_of(const WireModel& model) {
  const float count = model.segment_count;
  const int n =
      std::isfinite(count)
          ? std::clamp(static_cast<int>(std::lround(count)), 0, MAX_SEGMENTS)
          : 0;
  std::vector<Segment3d> out;
  out.reserve(n);
  for (int k = 1; k <= n; ++k) {
    const int a = 2 * k - 1, b = 2 * k;
    out.push_back({{model.model_x[a], model.model_y[a], model.model_z[a]},
                   {model.model_x[b], model.model_y[b], model.model_z[b]}});
  }
  return out;
}

}  // namespace wv
