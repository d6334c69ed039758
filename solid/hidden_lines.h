// Hidden-line removal of a view in parallel projection: each edge split
// into the pieces a face in front of it hides and the pieces in sight.
// Exact in the view's plane: the pieces end where the edge crosses a
// face's outline or its plane; an edge lying in a face is not hidden by it.
#pragma once

#include <array>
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
  struct Box {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  };
  // A loop's sides by horizontal strips of its box (long loops only):
  // side i runs from point i - 1 to point i.
  struct Strips {
    double y1 = 0, height = 1;
    std::vector<std::vector<int>> rows;
  };
  struct Facet {
    std::vector<std::vector<Point>> loops;
    std::vector<Box> loop_boxes;
    std::vector<Strips> strips;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the box on the paper
    double max_depth = 0;
    // Depth in the face's plane: c0 + cx x + cy y.
    double c0 = 0, cx = 0, cy = 0;
    Vec3 normal;
    double offset = 0;
  };
  bool strictly_inside(Point p, const Facet& f) const;
  // Calls side(i) for the sides of loop k that may reach into the heights
  // y1..y2 (some more than once).
  template <typename Side>
  static void sides_between(const Facet& f, std::size_t k, double y1, double y2,
                            Side side);

  std::array<int, 4> cell_range(const Box& b) const;
  // The facets whose boxes meet a box on the paper, each once.
  void facets_near(const Box& b, std::vector<int>& out) const;

  ViewFrame frame_;
  std::vector<Facet> facets_;
  // A grid over the facets' boxes: the facets each cell meets.
  Box grid_box_;
  double cell_w_ = 1, cell_h_ = 1;
  std::vector<std::vector<int>> cells_;
  mutable std::vector<int> stamp_;
  mutable int stamp_now_ = 0;
};

// The pieces of every edge of the wireframe in the view, and the outline
// of the curved surfaces (their unseen joining edges where the facets on
// either side turn away from the viewer). Edges without faces are drawn
// whole and in sight: they cannot be told.
std::vector<ViewPiece> view_pieces(const SolidFaces& solid,
                                   const ViewFrame& frame);

}  // namespace wv
