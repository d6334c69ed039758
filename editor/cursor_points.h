// The editor's two points in the marker table: the anchor point (marker 4,
// the cursor while no start point is fixed, else the start point) and the
// end point (marker 5, the cursor while a start point is fixed).
#pragma once

#include "core/state.h"
#include "editor/segment_list.h"

namespace wv {

constexpr int ANCHOR_MARKER = 4;
constexpr int END_MARKER = 5;

inline Point3 marker_point(const State& st, int m) {
  return {st.marker_x[m], st.marker_y[m], st.marker_z[m]};
}

inline void set_marker_point(State& st, int m, const Point3& p) {
  st.marker_x[m] = p.x;
  st.marker_y[m] = p.y;
  st.marker_z[m] = p.z;
}

inline Point3 anchor_point(const State& st) {
  return marker_point(st, ANCHOR_MARKER);
}
inline Point3 end_point(const State& st) {
  return marker_point(st, END_MARKER);
}
inline void set_anchor_point(State& st, const Point3& p) {
  set_marker_point(st, ANCHOR_MARKER, p);
}
inline void set_end_point(State& st, const Point3& p) {
  set_marker_point(st, END_MARKER, p);
}

// Coordinate of axis 1 = X, 2 = Y, 3 = Z of a marker.
inline float& marker_coordinate(State& st, int m, int axis) {
  return axis == 1   ? st.marker_x[m]
         : axis == 2 ? st.marker_y[m]
                     : st.marker_z[m];
}

}  // namespace wv
