#include "drawing/geometry.h"

namespace wv {

double stroke_width_mm(Stroke stroke) {
  switch (stroke) {
    case Stroke::outline:
      return 0.5;
    case Stroke::thin:
      return 0.25;
    case Stroke::frame:
      return 0.7;
    case Stroke::grid:
      return 0.13;
  }
  return 0.25;
}

const char* layer_name(Layer layer) {
  switch (layer) {
    case Layer::front:
      return "FRONT";
    case Layer::plan:
      return "PLAN";
    case Layer::right:
      return "RIGHT";
    case Layer::iso:
      return "ISO";
    case Layer::border:
      return "BORDER";
    case Layer::title:
      return "TITLE";
    case Layer::dimensions:
      return "DIMENSIONS";
    case Layer::grid:
      return "GRID";
  }
  return "0";
}

}  // namespace wv
