#include "editor/segment_list.h"

#include <algorithm>

#include "core/state.h"

namespace wv {

int stored_segments(const WireModel& model) {
  return std::clamp(index_of(model.segment_count), 0, MAX_SEGMENTS);
}

bool has_room(const WireModel& model, int segments) {
  return stored_segments(model) + segments <= MAX_SEGMENTS;
}

Point3 model_point(const WireModel& model, int i) {
  return {model.model_x[i], model.model_y[i], model.model_z[i]};
}

void set_model_point(WireModel& model, int i, const Point3& p) {
  model.model_x[i] = p.x;
  model.model_y[i] = p.y;
  model.model_z[i] = p.z;
}

void append_segment(WireModel& model, const Point3& a, const Point3& b) {
  const int n = stored_segments(model) + 1;
  set_model_point(model, 2 * n - 1, a);
  set_model_point(model, 2 * n, b);
  model.segment_count = static_cast<float>(n);
}

void remove_segment(WireModel& model, int k) {
  const int n = stored_segments(model);
  if (k < 1 || k > n) return;
  for (int i = 2 * k + 1; i <= 2 * n; ++i)
    set_model_point(model, i - 2, model_point(model, i));
  set_model_point(model, 2 * n - 1, {});
  set_model_point(model, 2 * n, {});
  model.segment_count = static_cast<float>(n - 1);
}

void drop_last_segment(WireModel& model) {
  const int n = stored_segments(model);
  if (n == 0) return;
  set_model_point(model, 2 * n - 1, {});
  set_model_point(model, 2 * n, {});
  model.segment_count = static_cast<float>(n - 1);
}

}  // namespace wv
