// Turning the two arc legs into n segments of a quarter circle.
#pragma once

#include <vector>

#include "core/state.h"
#include "editor/segment_list.h"

namespace wv {

// The finished arc input (start point = anchor, end point = marker 5) into
// n segments from one end to the other; in every case the arc input ends.
void add_arc(App& app, int n);

// A coordinate plane with its in-plane axes u and v (angles run from +u
// towards +v) and its constant axis; axes 1 = X, 2 = Y, 3 = Z, 0 = none.
struct ArcPlane {
  int u = 0, v = 0, constant = 0;
  bool found() const { return u != 0; }
};

// The plane holding both points: tested by exact equality of Z, then X,
// then Y; none when the points share no coordinate.
ArcPlane find_arc_plane(const Point3& s, const Point3& e);
// The quarter 0..3 the arc covers about its centre, from the first leg's
// axis and the signs of the legs; 0 when no rule matches.
int arc_quadrant(const ArcPlane& plane, int first_axis, float first_leg,
                 float second_leg);
// The n + 1 points of the quarter circle from S to E (the first point is
// the end at the lower angle, the last the other end, both exact); empty
// when S = E or the points share no plane.
std::vector<Point3> arc_points(const Point3& s, const Point3& e, int first_axis,
                               float first_leg, float second_leg, int n);

}  // namespace wv
