// Plain geometry of the drawing sheet: model segments in millimetres, and
// the lines, texts and marks of the sheet in millimetres on the paper
// (origin at the sheet's lower-left corner, y up).
#pragma once

#include <string>

namespace wv {

struct Point3d {
  double x = 0, y = 0, z = 0;
};

// One straight segment of the model, in model millimetres.
struct Segment3d {
  Point3d a, b;
};

struct Vec2 {
  double x = 0, y = 0;
};

// A rectangle by its lower-left and upper-right corners.
struct Box2 {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double width() const { return x2 - x1; }
  double height() const { return y2 - y1; }
};

// What a mark of the sheet belongs to: a layer of the DXF export, and the
// groups the tests look for.
enum class Layer {
  front,
  plan,
  right,
  iso,
  border,
  title,
  dimensions,
  grid,
  // The hidden edges and the centre lines of each view.
  front_hidden,
  plan_hidden,
  right_hidden,
  iso_hidden,
  front_centre,
  plan_centre,
  right_centre,
  iso_centre
};

// How a line is drawn (ISO 128): continuous, dashed (an edge hidden by the
// solid), chain (a centre line).
enum class LineType { continuous, hidden, centre };

// The dash patterns on the paper (mm): ISO 128 type 02 for hidden edges,
// type 04 for centre lines, as the thin lines of a 0.5 mm outline.
inline constexpr double HIDDEN_DASH_MM = 3, HIDDEN_GAP_MM = 1;
inline constexpr double CENTRE_LONG_MM = 12, CENTRE_GAP_MM = 2,
                        CENTRE_SHORT_MM = 1;

// The line weights of the sheet (ISO 128 widths in mm).
enum class Stroke { outline, thin, frame, grid };

// The width of a stroke on the paper, in mm.
double stroke_width_mm(Stroke stroke);

struct Line2 {
  Vec2 a, b;
};

struct PaperLine {
  Vec2 a, b;
  Stroke stroke = Stroke::outline;
  Layer layer = Layer::front;
  LineType type = LineType::continuous;
};

enum class Anchor { left, centre, right };

// A text on the paper: at is the left, middle or right end of its baseline.
struct PaperText {
  Vec2 at;
  double height_mm = 3.5;
  std::string text;  // UTF-8
  Anchor anchor = Anchor::left;
  Layer layer = Layer::title;
  double angle_deg = 0;  // counter-clockwise about at
};

// A filled triangle (the arrowheads of the dimension lines).
struct PaperTriangle {
  Vec2 a, b, c;
  Layer layer = Layer::dimensions;
};

struct PaperCircle {
  Vec2 centre;
  double radius_mm = 1;
  Stroke stroke = Stroke::outline;
  Layer layer = Layer::title;
};

// The name of a layer in the DXF export.
const char* layer_name(Layer layer);

}  // namespace wv
