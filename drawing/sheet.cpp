#include "drawing/sheet.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "drawing/sheet_texts.h"

namespace wv {
namespace {

struct Cell {
  int column = 0, row = 0;  // column 0 left, row 0 bottom
};

// Third angle: plan above the front view, right side to its right, the
// isometric view above the right side. First angle: plan below, right
// side to the left, the isometric view below the right side.
Cell cell_of(ViewKind view, Projection projection) {
  const bool third = projection == Projection::third;
  switch (view) {
    case ViewKind::front:
      return third ? Cell{0, 0} : Cell{1, 1};
    case ViewKind::plan:
      return third ? Cell{0, 1} : Cell{1, 0};
    case ViewKind::right:
      return third ? Cell{1, 0} : Cell{0, 1};
    case ViewKind::iso:
      return third ? Cell{1, 1} : Cell{0, 0};
  }
  return {};
}

const char* view_label(ViewKind view, Lang lang) {
  switch (view) {
    case ViewKind::front:
      return text_for(TextId::DRAWING_FRONT_VIEW, lang);
    case ViewKind::plan:
      return text_for(TextId::DRAWING_PLAN_VIEW, lang);
    case ViewKind::right:
      return text_for(TextId::DRAWING_RIGHT_VIEW, lang);
    case ViewKind::iso:
      return text_for(TextId::DRAWING_ISO_VIEW, lang);
  }
  return "";
}

Layer layer_of(ViewKind view) {
  switch (view) {
    case ViewKind::front:
      return Layer::front;
    case ViewKind::plan:
      return Layer::plan;
    case ViewKind::right:
      return Layer::right;
    case ViewKind::iso:
      return Layer::iso;
  }
  return Layer::front;
}

Layer hidden_layer_of(ViewKind view) {
  switch (view) {
    case ViewKind::front:
      return Layer::front_hidden;
    case ViewKind::plan:
      return Layer::plan_hidden;
    case ViewKind::right:
      return Layer::right_hidden;
    case ViewKind::iso:
      return Layer::iso_hidden;
  }
  return Layer::front_hidden;
}

Layer centre_layer_of(ViewKind view) {
  switch (view) {
    case ViewKind::front:
      return Layer::front_centre;
    case ViewKind::plan:
      return Layer::plan_centre;
    case ViewKind::right:
      return Layer::right_centre;
    case ViewKind::iso:
      return Layer::iso_centre;
  }
  return Layer::front_centre;
}

// Where a view of width size goes in a cell of width room: toward the
// front view's cell (so that projected views line up and keep the gap), or
// centred for the isometric view.
double align(double room, double size, int cell, int front_cell, bool iso) {
  if (iso || cell == front_cell) return (room - size) / 2;
  return cell < front_cell ? room - size : 0;
}

}  // namespace

Vec2 sheet_size_mm(SheetSize size) {
  return size == SheetSize::a3 ? Vec2{420, 297} : Vec2{297, 210};
}

const char* sheet_size_name(SheetSize size) {
  return size == SheetSize::a3 ? "A3" : "A4";
}

bool make_sheet(const std::vector<Segment3d>& model,
                const SheetOptions& options, Sheet& sheet, std::string& error) {
  sheet = Sheet{};
  const Vec2 size = sheet_size_mm(options.size);
  sheet.width_mm = size.x;
  sheet.height_mm = size.y;
  sheet.projection = options.projection;
  sheet.frame = {FRAME_LEFT, FRAME_OTHER, size.x - FRAME_OTHER,
                 size.y - FRAME_OTHER};
  sheet.title_block = {sheet.frame.x2 - TITLE_WIDTH, sheet.frame.y1,
                       sheet.frame.x2, sheet.frame.y1 + TITLE_HEIGHT};
  sheet.drawing_area = {
      sheet.frame.x1 + AREA_INSET, sheet.title_block.y2 + AREA_INSET,
      sheet.frame.x2 - AREA_INSET, sheet.frame.y2 - AREA_INSET};

  std::array<ProjectedView, 4> views;
  SolidFaces solid;
  if (options.hidden != HiddenStyle::solid) {
    solid = find_faces(solid_segments(model));
    sheet.faces_found = static_cast<int>(solid.faces.size());
    sheet.undecided_edges = static_cast<int>(solid.undecided.size());
  }
  for (ViewKind v : ALL_VIEWS)
    views[static_cast<int>(v)] = solid.faces.empty()
                                     ? project_view(v, model)
                                     : project_solid_view(v, model, solid);
  const std::vector<CircleAxis> axes = solid.faces.empty()
                                           ? std::vector<CircleAxis>{}
                                           : circle_axes(solid.graph);
  if (options.hidden == HiddenStyle::omit)
    for (ProjectedView& v : views) v.hidden.clear();
  // Without the isometric view its corner stays empty: no lines, no box,
  // no label.
  if (!options.iso_view) {
    ProjectedView empty;
    empty.kind = ViewKind::iso;
    views[static_cast<int>(ViewKind::iso)] = empty;
  }

  // Column widths and row heights in model mm.
  double column_w[2] = {0, 0}, row_h[2] = {0, 0};
  for (const ProjectedView& v : views) {
    const Cell c = cell_of(v.kind, options.projection);
    column_w[c.column] = std::max(column_w[c.column], v.box.width());
    row_h[c.row] = std::max(row_h[c.row], v.box.height());
  }
  const double room = options.dimensions ? DIMENSION_ROOM : 0;
  const Box2& area = sheet.drawing_area;
  const double free_w = area.width() - 2 * room - VIEW_GAP;
  const double free_h = area.height() - 2 * room - LABEL_ROOM - VIEW_GAP;
  const double need_w = column_w[0] + column_w[1];
  const double need_h = row_h[0] + row_h[1];
  const double inf = std::numeric_limits<double>::infinity();
  double fit = std::min(need_w > 0 ? free_w / need_w : inf,
                        need_h > 0 ? free_h / need_h : inf);
  // A model without extent (a point, or nothing) is drawn at 1:1.
  if (fit == inf) fit = 1;
  const std::string where = std::string(" on ") + sheet_size_name(options.size);
  if (options.scale) {
    if (options.scale->factor() > fit * (1 + 1e-9)) {
      error =
          "the views do not fit" + where + " at " + scale_text(*options.scale);
      return false;
    }
    sheet.scale = *options.scale;
  } else {
    const auto best = largest_standard_scale(fit);
    if (!best) {
      error = "the model is too large for every scale" + where;
      return false;
    }
    sheet.scale = *best;
  }
  const double s = sheet.scale.factor();

  // The group of views, centred in what is left of the area.
  const double group_x = area.x1 + room + (free_w - s * need_w) / 2;
  const double group_y =
      area.y1 + room + LABEL_ROOM + (free_h - s * need_h) / 2;
  const double column_x[2] = {group_x, group_x + s * column_w[0] + VIEW_GAP};
  const double row_y[2] = {group_y, group_y + s * row_h[0] + VIEW_GAP};
  const Cell front_cell = cell_of(ViewKind::front, options.projection);

  for (const ProjectedView& v : views) {
    const Cell c = cell_of(v.kind, options.projection);
    const bool iso = v.kind == ViewKind::iso;
    const double dx = align(s * column_w[c.column], s * v.box.width(), c.column,
                            front_cell.column, iso);
    const double dy =
        align(s * row_h[c.row], s * v.box.height(), c.row, front_cell.row, iso);
    PlacedView& p = sheet.views[static_cast<int>(v.kind)];
    p.kind = v.kind;
    p.origin = {column_x[c.column] + dx - s * v.box.x1,
                row_y[c.row] + dy - s * v.box.y1};
    p.paper_box = {p.origin.x + s * v.box.x1, p.origin.y + s * v.box.y1,
                   p.origin.x + s * v.box.x2, p.origin.y + s * v.box.y2};
    p.line_count = static_cast<int>(v.lines.size());
  }
  // The grid goes first, so that it lies behind the views.
  if (options.grid) add_grid(sheet, views, options.grid_step_mm);
  for (const ProjectedView& v : views) {
    if (v.kind == ViewKind::iso && !options.iso_view) continue;
    const PlacedView& p = sheet.view(v.kind);
    for (const Line2& l : v.lines)
      sheet.lines.push_back({{p.origin.x + s * l.a.x, p.origin.y + s * l.a.y},
                             {p.origin.x + s * l.b.x, p.origin.y + s * l.b.y},
                             Stroke::outline,
                             layer_of(v.kind)});
    for (const Line2& l : v.hidden)
      sheet.lines.push_back({{p.origin.x + s * l.a.x, p.origin.y + s * l.a.y},
                             {p.origin.x + s * l.b.x, p.origin.y + s * l.b.y},
                             Stroke::thin,
                             hidden_layer_of(v.kind),
                             LineType::hidden});
    if (!solid.faces.empty()) {
      // Centre lines where no edge is drawn.
      std::vector<Line2> drawn = v.lines;
      drawn.insert(drawn.end(), v.hidden.begin(), v.hidden.end());
      for (const Line2& l : uncovered_parts(
               centre_lines(v.kind, axes, CENTRE_LINE_EXTENSION / s), drawn))
        sheet.lines.push_back({{p.origin.x + s * l.a.x, p.origin.y + s * l.a.y},
                               {p.origin.x + s * l.b.x, p.origin.y + s * l.b.y},
                               Stroke::thin,
                               centre_layer_of(v.kind),
                               LineType::centre});
    }
    PaperText label;
    label.at = {(p.paper_box.x1 + p.paper_box.x2) / 2,
                p.paper_box.y1 - LABEL_ROOM + 1};
    label.height_mm = VIEW_LABEL_HEIGHT;
    label.text = view_label(v.kind, options.lang);
    label.anchor = Anchor::centre;
    label.layer = layer_of(v.kind);
    sheet.texts.push_back(label);
  }
  add_border(sheet);
  add_title_block(sheet, options);
  if (options.dimensions) add_dimensions(sheet, views);
  return true;
}

}  // namespace wv
