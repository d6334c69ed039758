// Arcs, ellipses and polyline bulges as chords: per_quarter chords for a
// quarter turn (wireview's own arcs take five), at least one.
#pragma once

#include "dxf2wire/entities/edge_path.h"

namespace wv {

constexpr double PI = 3.14159265358979323846;

// Chords for a turn of radians (its absolute value, one turn at most:
// 4 * per_quarter).
int chord_count(double radians, int per_quarter);

// The arc of centre and radius in its plane (z = centre.z) from angle
// start through span (radians, counter-clockwise when positive); the pen
// moves to its start first.
void draw_arc(EdgePath& path, Vec3 centre, double radius, double start,
              double span, int per_quarter);

// The segment of a polyline from the pen's place a to b with bulge
// (tan of a quarter of the included angle, counter-clockwise when
// positive); 0 is a straight edge.
void draw_bulge(EdgePath& path, Vec3 a, Vec3 b, double bulge, int per_quarter);

// The ellipse c + cos(t) major + sin(t) minor for t from start through
// span.
void draw_ellipse(EdgePath& path, Vec3 centre, Vec3 major, Vec3 minor,
                  double start, double span, int per_quarter);

}  // namespace wv
