// The editor's changes to the segment list: append at the end, remove one
// segment and close the gap, drop the last one. The list stays dense and
// freed places are set back to (0, 0, 0).
#pragma once

#include "model/wire_model.h"

namespace wv {

struct Point3 {
  float x = 0, y = 0, z = 0;
  friend bool operator==(const Point3&, const Point3&) = default;
};

// The number of stored segments as a table bound (0..MAX_SEGMENTS).
int stored_segments(const WireModel& model);
// True when another segment fits into the tables.
bool has_room(const WireModel& model, int segments);
// Point i of the model tables.
Point3 model_point(const WireModel& model, int i);
void set_model_point(WireModel& model, int i, const Point3& p);
// Segment count + 1, with the two ends a (first) and b (second). The caller
// has made sure there is room.
void append_segment(WireModel& model, const Point3& a, const Point3& b);
// Segment k (1..count) taken out; the segments above it move down one place.
void remove_segment(WireModel& model, int k);
// The last segment's ends set to the origin and the count decreased.
void drop_last_segment(WireModel& model);

}  // namespace wv
