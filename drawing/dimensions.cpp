// Overall dimensions (width, depth, height of the solid) and the grid of
// the cursor step behind the orthographic views.
#include <cmath>
#include <cstdio>
#include <string>

#include "drawing/sheet.h"

namespace wv {
namespace {

constexpr double EXTENSION_GAP = 1;     // object to extension line
constexpr double EXTENSION_BEYOND = 2;  // extension line past the dimension
constexpr double ARROW_LENGTH = 3;
constexpr double ARROW_HALF_WIDTH = 0.4;  // about 15 degrees
constexpr double GRID_OVERHANG = 4;       // mm of paper around a view
constexpr double GRID_MIN_STEP = 1;       // mm of paper
constexpr int GRID_MAX_LINES = 1000;

void thin(Sheet& sheet, Vec2 a, Vec2 b, Layer layer = Layer::dimensions,
          Stroke stroke = Stroke::thin) {
  sheet.lines.push_back({a, b, stroke, layer});
}

// An arrowhead with its tip at tip, pointing along (dx, dy).
void arrow(Sheet& sheet, Vec2 tip, double dx, double dy) {
  const Vec2 base{tip.x - dx * ARROW_LENGTH, tip.y - dy * ARROW_LENGTH};
  sheet.triangles.push_back(
      {tip,
       {base.x - dy * ARROW_HALF_WIDTH, base.y + dx * ARROW_HALF_WIDTH},
       {base.x + dy * ARROW_HALF_WIDTH, base.y - dx * ARROW_HALF_WIDTH},
       Layer::dimensions});
}

void value_text(Sheet& sheet, Vec2 at, double angle, double mm) {
  PaperText t;
  t.at = at;
  t.height_mm = DIMENSION_TEXT_HEIGHT;
  t.text = dimension_text(mm);
  t.anchor = Anchor::centre;
  t.layer = Layer::dimensions;
  t.angle_deg = angle;
  sheet.texts.push_back(t);
}

// A horizontal dimension of x1..x2 at height level, measured from an
// object edge at height edge (below or above the level).
void horizontal(Sheet& sheet, double x1, double x2, double edge, double level,
                double mm) {
  if (!(x2 - x1 > 0)) return;
  const double dir = level > edge ? 1 : -1;
  for (double x : {x1, x2})
    thin(sheet, {x, edge + dir * EXTENSION_GAP},
         {x, level + dir * EXTENSION_BEYOND});
  thin(sheet, {x1, level}, {x2, level});
  arrow(sheet, {x1, level}, -1, 0);
  arrow(sheet, {x2, level}, 1, 0);
  value_text(sheet, {(x1 + x2) / 2, level + 1}, 0, mm);
}

// A vertical dimension of y1..y2 at x = level from an object edge at x =
// edge; the value reads from the right (turned a quarter to the left).
void vertical(Sheet& sheet, double y1, double y2, double edge, double level,
              double mm) {
  if (!(y2 - y1 > 0)) return;
  const double dir = level > edge ? 1 : -1;
  for (double y : {y1, y2})
    thin(sheet, {edge + dir * EXTENSION_GAP, y},
         {level + dir * EXTENSION_BEYOND, y});
  thin(sheet, {level, y1}, {level, y2});
  arrow(sheet, {level, y1}, 0, -1);
  arrow(sheet, {level, y2}, 0, 1);
  value_text(sheet, {level - 1, (y1 + y2) / 2}, 90, mm);
}

// Grid lines at the multiples of step (model mm) over one view, a little
// beyond its box.
void view_grid(Sheet& sheet, const PlacedView& p, const Box2& box,
               double step) {
  const double s = sheet.scale.factor();
  const double over = GRID_OVERHANG / s;
  const double x1 = box.x1 - over, x2 = box.x2 + over;
  const double y1 = box.y1 - over, y2 = box.y2 + over;
  const double kx1 = std::ceil(x1 / step), kx2 = std::floor(x2 / step);
  const double ky1 = std::ceil(y1 / step), ky2 = std::floor(y2 / step);
  if (kx2 - kx1 > GRID_MAX_LINES || ky2 - ky1 > GRID_MAX_LINES) return;
  auto paper = [&](double x, double y) {
    return Vec2{p.origin.x + s * x, p.origin.y + s * y};
  };
  for (double k = kx1; k <= kx2; ++k)
    thin(sheet, paper(k * step, y1), paper(k * step, y2), Layer::grid,
         Stroke::grid);
  for (double k = ky1; k <= ky2; ++k)
    thin(sheet, paper(x1, k * step), paper(x2, k * step), Layer::grid,
         Stroke::grid);
}

}  // namespace

std::string dimension_text(double mm) {
  const double tenths = std::round(mm * 10);
  char buffer[32];
  if (std::fmod(tenths, 10) == 0)
    std::snprintf(buffer, sizeof buffer, "%.0f", tenths / 10);
  else
    std::snprintf(buffer, sizeof buffer, "%.1f", tenths / 10);
  return buffer;
}

void add_dimensions(Sheet& sheet, const std::array<ProjectedView, 4>& views) {
  const Box2& f = sheet.view(ViewKind::front).paper_box;
  const Box2& p = sheet.view(ViewKind::plan).paper_box;
  const double width = views[static_cast<int>(ViewKind::front)].box.width();
  const double height = views[static_cast<int>(ViewKind::front)].box.height();
  const double depth = views[static_cast<int>(ViewKind::plan)].box.height();
  // Always on the outer sides of the group, clear of the view names.
  if (sheet.projection == Projection::third) {
    horizontal(sheet, p.x1, p.x2, p.y2, p.y2 + DIMENSION_OFFSET, width);
    vertical(sheet, p.y1, p.y2, p.x1, p.x1 - DIMENSION_OFFSET, depth);
    vertical(sheet, f.y1, f.y2, f.x1, f.x1 - DIMENSION_OFFSET, height);
  } else {
    horizontal(sheet, f.x1, f.x2, f.y2, f.y2 + DIMENSION_OFFSET, width);
    vertical(sheet, p.y1, p.y2, p.x2, p.x2 + DIMENSION_OFFSET, depth);
    vertical(sheet, f.y1, f.y2, f.x2, f.x2 + DIMENSION_OFFSET, height);
  }
}

void add_grid(Sheet& sheet, const std::array<ProjectedView, 4>& views,
              double step_mm) {
  if (!(step_mm > 0) || step_mm * sheet.scale.factor() < GRID_MIN_STEP) return;
  for (ViewKind v : {ViewKind::front, ViewKind::plan, ViewKind::right})
    view_grid(sheet, sheet.view(v), views[static_cast<int>(v)].box, step_mm);
}

}  // namespace wv
