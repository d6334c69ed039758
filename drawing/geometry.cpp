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
    case Layer::front_hidden:
      return "FRONT_HIDDEN";
    case Layer::plan_hidden:
      return "PLAN_HIDDEN";
    case Layer::right_hidden:
      return "RIGHT_HIDDEN";
    case Layer::iso_hidden:
      return "ISO_HIDDEN";
    case Layer::front_centre:
      return "FRONT_CENTER";
    case Layer::plan_centre:
      return "PLAN_CENTER";
    case Layer::right_centre:
      return "RIGHT_CENTER";
    case Layer::iso_centre:
      return "ISO_CENTER";
  }
  return "0";
}

}  // namespace wv
