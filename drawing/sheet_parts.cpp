// The border with its centring marks and the title block with the symbol
// of the projection method.
#include <string>

#include "drawing/sheet.h"
#include "drawing/sheet_texts.h"

namespace wv {
namespace {

constexpr double CENTRING_MARK = 5;  // from the border into the margin
constexpr double TOP_ROW = 18;       // of the title block; the rest below
constexpr double LABEL_HEIGHT = 2.5;
constexpr double VALUE_HEIGHT = 3.5;
constexpr double NAME_HEIGHT = 5;
constexpr double SYMBOL_DIAMETER = 8;

void line(Sheet& sheet, Vec2 a, Vec2 b, Stroke stroke, Layer layer) {
  sheet.lines.push_back({a, b, stroke, layer});
}

void box(Sheet& sheet, const Box2& b, Stroke stroke, Layer layer) {
  line(sheet, {b.x1, b.y1}, {b.x2, b.y1}, stroke, layer);
  line(sheet, {b.x2, b.y1}, {b.x2, b.y2}, stroke, layer);
  line(sheet, {b.x2, b.y2}, {b.x1, b.y2}, stroke, layer);
  line(sheet, {b.x1, b.y2}, {b.x1, b.y1}, stroke, layer);
}

void text(Sheet& sheet, Vec2 at, double height, const std::string& s,
          Anchor anchor = Anchor::left) {
  PaperText t;
  t.at = at;
  t.height_mm = height;
  t.text = s;
  t.anchor = anchor;
  t.layer = Layer::title;
  sheet.texts.push_back(t);
}

// A field: its label small in the upper left corner, its value (if any)
// on the lower part.
void field(Sheet& sheet, const Box2& cell, const std::string& label,
           const std::string& value, double value_height) {
  text(sheet, {cell.x1 + 1.5, cell.y2 - 1 - LABEL_HEIGHT}, LABEL_HEIGHT, label);
  if (!value.empty())
    text(sheet, {cell.x1 + 4, cell.y1 + (cell.height() - value_height) / 2 - 1},
         value_height, value);
}

}  // namespace

void add_border(Sheet& sheet) {
  const Box2& f = sheet.frame;
  box(sheet, f, Stroke::frame, Layer::border);
  const double mx = sheet.width_mm / 2, my = sheet.height_mm / 2;
  line(sheet, {mx, f.y1}, {mx, f.y1 - CENTRING_MARK}, Stroke::frame,
       Layer::border);
  line(sheet, {mx, f.y2}, {mx, f.y2 + CENTRING_MARK}, Stroke::frame,
       Layer::border);
  line(sheet, {f.x1, my}, {f.x1 - CENTRING_MARK, my}, Stroke::frame,
       Layer::border);
  line(sheet, {f.x2, my}, {f.x2 + CENTRING_MARK, my}, Stroke::frame,
       Layer::border);
}

void add_title_block(Sheet& sheet, const SheetOptions& options) {
  const Box2& t = sheet.title_block;
  box(sheet, t, Stroke::frame, Layer::title);
  const double split = t.y2 - TOP_ROW;
  line(sheet, {t.x1, split}, {t.x2, split}, Stroke::thin, Layer::title);

  // Upper row: title 110, scale 30, projection method 40 mm.
  const double a = t.x1 + 110, b = a + 30;
  line(sheet, {a, split}, {a, t.y2}, Stroke::thin, Layer::title);
  line(sheet, {b, split}, {b, t.y2}, Stroke::thin, Layer::title);
  const std::string name =
      options.model_name.empty()
          ? text_for(TextId::DRAWING_UNTITLED, options.lang)
          : options.model_name;
  field(sheet, {t.x1, split, a, t.y2},
        text_for(TextId::DRAWING_TITLE_LABEL, options.lang), name, NAME_HEIGHT);
  field(sheet, {a, split, b, t.y2},
        text_for(TextId::DRAWING_SCALE_LABEL, options.lang),
        scale_text(sheet.scale), NAME_HEIGHT);
  const bool third = sheet.projection == Projection::third;
  field(sheet, {b, split, t.x2, t.y2},
        std::string(text_for(TextId::DRAWING_PROJECTION_LABEL, options.lang)) +
            "  " +
            (third ? text_for(TextId::DRAWING_THIRD_ANGLE, options.lang)
                   : text_for(TextId::DRAWING_FIRST_ANGLE, options.lang)),
        "", 0);
  add_projection_symbol(sheet, sheet.projection,
                        {(b + t.x2) / 2, split + (TOP_ROW - LABEL_HEIGHT) / 2},
                        SYMBOL_DIAMETER);

  // Lower row: name 70 and class 40 (left blank for the student), date 40,
  // the program 30 mm.
  const double c = t.x1 + 70, d = c + 40, e = d + 40;
  for (double x : {c, d, e})
    line(sheet, {x, t.y1}, {x, split}, Stroke::thin, Layer::title);
  field(sheet, {t.x1, t.y1, c, split},
        text_for(TextId::DRAWING_NAME_LABEL, options.lang), "", 0);
  field(sheet, {c, t.y1, d, split},
        text_for(TextId::DRAWING_CLASS_LABEL, options.lang), "", 0);
  field(sheet, {d, t.y1, e, split},
        text_for(TextId::DRAWING_DATE_LABEL, options.lang), options.date,
        VALUE_HEIGHT);
  text(sheet, {(e + t.x2) / 2, t.y1 + (split - t.y1 - VALUE_HEIGHT) / 2},
       VALUE_HEIGHT, sheet_text::PROGRAM, Anchor::centre);
}

// A truncated cone seen from the side (a trapezoid, its narrow end on the
// left) and along its axis (two circles). The circles stand on the side of
// the narrow end in third angle and of the wide end in first angle: the
// view from the left is drawn on the left in third angle and on the right
// in first angle.
void add_projection_symbol(Sheet& sheet, Projection projection, Vec2 centre,
                           double d) {
  const double gap = d / 2;
  const double total = d + gap + d;  // circles, gap, trapezoid
  const double left = centre.x - total / 2;
  const bool third = projection == Projection::third;
  const double circle_x = third ? left + d / 2 : left + total - d / 2;
  const double cone_x = third ? left + d + gap : left;
  sheet.circles.push_back(
      {{circle_x, centre.y}, d / 2, Stroke::thin, Layer::title});
  sheet.circles.push_back(
      {{circle_x, centre.y}, d / 4, Stroke::thin, Layer::title});
  const Vec2 p1{cone_x, centre.y - d / 4}, p2{cone_x + d, centre.y - d / 2},
      p3{cone_x + d, centre.y + d / 2}, p4{cone_x, centre.y + d / 4};
  line(sheet, p1, p2, Stroke::thin, Layer::title);
  line(sheet, p2, p3, Stroke::thin, Layer::title);
  line(sheet, p3, p4, Stroke::thin, Layer::title);
  line(sheet, p4, p1, Stroke::thin, Layer::title);
}

}  // namespace wv
