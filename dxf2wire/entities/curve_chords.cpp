#include "dxf2wire/entities/curve_chords.h"

#include <cmath>

namespace wv {

int chord_count(double radians, int per_quarter) {
  // A hair below a whole quarter still counts as that quarter, so a
  // half circle given in rounded degrees keeps its ten chords.
  // A span beyond one turn draws the same curve again: one turn at most.
  const double turn = std::fmin(std::fabs(radians), 2 * PI);
  const double quarters = turn / (PI / 2);
  const double n = std::ceil(quarters * per_quarter - 1e-9);
  if (!(n >= 1)) return 1;
  return static_cast<int>(n);
}

void draw_arc(EdgePath& path, Vec3 centre, double radius, double start,
              double span, int per_quarter) {
  const int n = chord_count(span, per_quarter);
  for (int k = 0; k <= n && !path.stopped(); ++k) {
    const double t = start + span * k / n;
    const Vec3 p{centre.x + radius * std::cos(t),
                 centre.y + radius * std::sin(t), centre.z};
    if (k == 0) {
      path.move_to(p);
    } else {
      path.line_to(p);
    }
  }
}

void draw_bulge(EdgePath& path, Vec3 a, Vec3 b, double bulge, int per_quarter) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double chord = std::sqrt(dx * dx + dy * dy);
  if (bulge == 0 || chord == 0) {
    path.line_to(b);
    return;
  }
  const double angle = 4 * std::atan(bulge);
  // The centre lies on the chord's normal, to the left of a -> b for a
  // counter-clockwise arc; h is its signed distance from the chord's
  // middle.
  const double h = chord * (1 - bulge * bulge) / (4 * bulge);
  const Vec3 centre{(a.x + b.x) / 2 - dy / chord * h,
                    (a.y + b.y) / 2 + dx / chord * h, a.z};
  const double rx = a.x - centre.x, ry = a.y - centre.y;
  const int n = chord_count(angle, per_quarter);
  for (int k = 1; k < n && !path.stopped(); ++k) {
    const double t = angle * k / n;
    const double c = std::cos(t), s = std::sin(t);
    path.line_to({centre.x + rx * c - ry * s, centre.y + rx * s + ry * c,
                  a.z + (b.z - a.z) * k / n});
  }
  path.line_to(b);
}

void draw_ellipse(EdgePath& path, Vec3 centre, Vec3 major, Vec3 minor,
                  double start, double span, int per_quarter) {
  const int n = chord_count(span, per_quarter);
  for (int k = 0; k <= n && !path.stopped(); ++k) {
    const double t = start + span * k / n;
    const Vec3 p = centre + major * std::cos(t) + minor * std::sin(t);
    if (k == 0) {
      path.move_to(p);
    } else {
      path.line_to(p);
    }
  }
}

}  // namespace wv
