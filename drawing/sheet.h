// The drawing sheet: the front, plan and right-side views in third-angle
// (plan above the front view, right side to its right) or first-angle
// arrangement (plan below, right side to the left), the isometric view in
// the free corner, on an A4 or A3 landscape sheet with margins, border,
// centring marks and a title block (ISO 5457, ISO 7200, ISO 128), at a
// true scale. Optional overall dimensions and a grid of the cursor step.
// Pure: everything in millimetres on the paper, no output.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "drawing/geometry.h"
#include "drawing/scale.h"
#include "drawing/views.h"
#include "texts/texts.h"

namespace wv {

enum class SheetSize { a4, a3 };
enum class Projection { third, first };
// The edges the solid hides: dashed thin lines, left out, or drawn as the
// edges in sight (the wireframe as it is).
enum class HiddenStyle { dashed, omit, solid };

struct SheetOptions {
  SheetSize size = SheetSize::a4;
  Projection projection = Projection::third;
  bool dimensions = false;
  bool grid = false;
  double grid_step_mm = 20;           // in model mm (the cursor step, /U)
  std::optional<DrawingScale> scale;  // none: the largest that fits
  std::string model_name;             // UTF-8; empty: untitled
  std::string date;                   // as it is to be printed
  Lang lang = Lang::JA;               // of the view names and the labels
  // False: the front, plan and right-side views only, the corner of the
  // isometric view left empty (a task sheet that does not show the solid).
  bool iso_view = true;
  HiddenStyle hidden = HiddenStyle::dashed;
};

// Where a view went: paper = origin + scale * view coordinates.
struct PlacedView {
  ViewKind kind = ViewKind::front;
  Vec2 origin;
  Box2 paper_box;  // the view's box on the paper
  int line_count = 0;
};

struct Sheet {
  double width_mm = 0, height_mm = 0;
  DrawingScale scale;
  Projection projection = Projection::third;
  Box2 frame;                       // the border
  Box2 title_block;                 // bottom right inside the border
  Box2 drawing_area;                // where the views may go
  std::array<PlacedView, 4> views;  // in the order of ALL_VIEWS
  std::vector<PaperLine> lines;
  std::vector<PaperText> texts;
  std::vector<PaperTriangle> triangles;
  std::vector<PaperCircle> circles;
  // The solid behind the wireframe: faces found, edges left undecided
  // (drawn in sight). No faces: every edge is drawn as it is.
  int faces_found = 0;
  int undecided_edges = 0;

  const PlacedView& view(ViewKind kind) const {
    return views[static_cast<int>(kind)];
  }
};

// Width and height of a landscape sheet in mm.
Vec2 sheet_size_mm(SheetSize size);
const char* sheet_size_name(SheetSize size);

// Lay the model out. False with a one-line reason when a chosen scale does
// not fit the sheet (or no standard scale does).
bool make_sheet(const std::vector<Segment3d>& model,
                const SheetOptions& options, Sheet& sheet, std::string& error);

// Parts of the layout (sheet_parts.cpp, dimensions.cpp).
void add_border(Sheet& sheet);
void add_title_block(Sheet& sheet, const SheetOptions& options);
// The truncated-cone symbol of the projection method, centred at centre,
// d the diameter of the large circle.
void add_projection_symbol(Sheet& sheet, Projection projection, Vec2 centre,
                           double d);
void add_dimensions(Sheet& sheet, const std::array<ProjectedView, 4>& views);
void add_grid(Sheet& sheet, const std::array<ProjectedView, 4>& views,
              double step_mm);
// A length in mm as a dimension shows it: to 0.1 mm, no trailing zeros.
std::string dimension_text(double mm);

// Layout numbers, in mm on the paper.
inline constexpr double FRAME_LEFT = 20, FRAME_OTHER = 10;
inline constexpr double TITLE_WIDTH = 180, TITLE_HEIGHT = 30;
inline constexpr double AREA_INSET = 5;        // between frame and views
inline constexpr double VIEW_GAP = 16;         // between neighbouring views
inline constexpr double LABEL_ROOM = 8;        // for the view names below views
inline constexpr double DIMENSION_OFFSET = 8;  // view to dimension line
inline constexpr double DIMENSION_ROOM = 14;   // kept around the views
inline constexpr double VIEW_LABEL_HEIGHT = 3.5;
inline constexpr double DIMENSION_TEXT_HEIGHT = 3.5;
inline constexpr double CENTRE_LINE_EXTENSION = 3;  // past circle or axis end

}  // namespace wv
