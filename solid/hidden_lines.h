// Hidden-line removal of a view in parallel projection: each edge split
// into the pieces a face in front of it hides and the pieces in sight.
// Exact in the view's plane: the pieces end where the edge crosses a
// face's outline or its plane; an edge lying in a face is not hidden by it.
#pragma once

#include <vector>

#include "solid/faces.h"

namespace wv {

// The view: right and up on the paper, toward the viewer (unit vectors).
struct ViewFrame {
  Vec3 right, up, toward;
};

struct Interval {
  double t0 = 0, t1 = 0;
};

struct ViewPiece {
  Vec3 a, b;
  bool hidden = false;
};

class HiddenLines {
 public:
  HiddenLines(const SolidFaces& solid, const ViewFrame& frame);

  // The parts of the segment a-b hidden by the faces, as sorted, disjoint
  // intervals of its parameter (0 at a, 1 at b).
  std::vector<Interval> hidden_parts(Vec3 a, Vec3 b) const;

 private:
  struct Point {
    double x = 0, y = 0;
  };
  struct Facet {
    std::vector<std::vector<Point>> loops;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the box on the paper
    double max_depth = 0;
    // Depth in the face's plane: c0 + cx x + cy y.
    double c0 = 0, cx = 0, cy = 0;
    Vec3 normal;
    double offset = 0;
  };
  bool strictly_inside(Point p, const Facet& f) const;

  ViewFrame frame_;
  std::vector<Facet> facets_;
};

// The pieces of every edge of the wireframe in the view, and the outline
// of the curved surfaces (their unseen joining edges where the facets on
// either side turn away from the viewer). Edges without faces are drawn
// whole and in sight: they cannot be told.
std::vector<ViewPiece> view_pieces(const SolidFaces& solid,
                                   const ViewFrame& frame);

}  // namespace wv
