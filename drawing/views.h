// The views of the drawing: the model's segments projected onto the paper
// plane of each view (in model millimetres, before the scale), with each
// view's edges drawn once.
#pragma once

#include <array>
#include <vector>

#include "drawing/geometry.h"
#include "solid/circle_axes.h"
#include "solid/hidden_lines.h"

namespace wv {

enum class ViewKind { front, plan, right, iso };

constexpr std::array<ViewKind, 4> ALL_VIEWS = {ViewKind::front, ViewKind::plan,
                                               ViewKind::right, ViewKind::iso};

// The isometric view is the program's own (f･6): yaw 45, pitch 35 degrees.
constexpr double ISO_YAW_DEG = 45, ISO_PITCH_DEG = 35;

// A model point in the plane of a view: front (x, y), plan (x, -z, the
// front of the solid at the bottom), right side (-z, y, the front at the
// left), isometric as the program turns it.
Vec2 project(ViewKind view, const Point3d& p);

struct ProjectedView {
  ViewKind kind = ViewKind::front;
  std::vector<Line2> lines;   // in sight; deduplicated, none of zero length
  std::vector<Line2> hidden;  // hidden by the solid, where no line in sight is
  Box2 box;                   // of every model point, also those of points
                              // seen end-on (so aligned views stay aligned)
};

ProjectedView project_view(ViewKind view, const std::vector<Segment3d>& model);

// The view's directions in model space, as project() lays the paper.
ViewFrame view_frame(ViewKind view);

// The view of the solid whose faces were found: the edges split into the
// pieces in sight (lines, with the outline of curved surfaces) and the
// hidden ones; the box as project_view's.
ProjectedView project_solid_view(ViewKind view,
                                 const std::vector<Segment3d>& model,
                                 const SolidFaces& solid);

// The parts of the lines that no line of cover lies on.
std::vector<Line2> uncovered_parts(const std::vector<Line2>& lines,
                                   const std::vector<Line2>& cover);

// The centre lines of the circles' axes in a view: where the view looks
// along an axis, two lines crossing at the centre, each extend past the
// circle (on the open side of a half circle, past the centre); where it looks
// across one, the axis, extend past the end circles. Axes seen at a slant get
// none.
std::vector<Line2> centre_lines(ViewKind view,
                                const std::vector<CircleAxis>& axes,
                                double extend);

std::vector<Seg3> solid_segments(const std::vector<Segment3d>& model);

// Lines that lie on one another are drawn once: exact and reversed copies
// go, collinear lines that overlap become one line from the first to the
// last end, lines of (nearly) zero length go. Lines that only touch end to
// end stay as they are.
std::vector<Line2> dedup_lines(const std::vector<Line2>& lines);

}  // namespace wv
