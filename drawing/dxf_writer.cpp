#include "drawing/dxf_writer.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "drawing/shown_bytes.h"
#include "platform/machine/sjis.h"

namespace wv {
namespace {

constexpr Layer ALL_LAYERS[] = {
    Layer::front,        Layer::plan,         Layer::right,
    Layer::iso,          Layer::border,       Layer::title,
    Layer::dimensions,   Layer::grid,         Layer::front_hidden,
    Layer::plan_hidden,  Layer::right_hidden, Layer::iso_hidden,
    Layer::front_centre, Layer::plan_centre,  Layer::right_centre,
    Layer::iso_centre};

// The linetypes of the LTYPE table by the names CAD programs know.
const char* linetype_name(LineType type) {
  switch (type) {
    case LineType::continuous:
      break;
    case LineType::hidden:
      return "HIDDEN";
    case LineType::centre:
      return "CENTER";
  }
  return "CONTINUOUS";
}

LineType linetype_of(Layer layer) {
  switch (layer) {
    case Layer::front_hidden:
    case Layer::plan_hidden:
    case Layer::right_hidden:
    case Layer::iso_hidden:
      return LineType::hidden;
    case Layer::front_centre:
    case Layer::plan_centre:
    case Layer::right_centre:
    case Layer::iso_centre:
      return LineType::centre;
    default:
      return LineType::continuous;
  }
}

// AutoCAD colour numbers per layer: the views white, dimensions green,
// grid grey, border and title yellow.
int layer_colour(Layer layer) {
  switch (layer) {
    case Layer::dimensions:
      return 3;
    case Layer::grid:
      return 8;
    case Layer::border:
    case Layer::title:
      return 2;
    default:
      return 7;
  }
}

class DxfOut {
 public:
  void group(int code, const std::string& value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%3d", code);
    text_ += buffer;
    text_ += "\r\n";
    text_ += value;
    text_ += "\r\n";
  }
  void group(int code, int value) { group(code, std::to_string(value)); }
  // Nine significant digits: every float of the model reads back as itself.
  void number(int code, double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.9g", value);
    group(code, buffer);
  }
  void point(int code, Vec2 p) {
    number(code, p.x);
    number(code + 10, p.y);
    number(code + 20, 0);
  }
  void point(int code, const Point3d& p) {
    number(code, p.x);
    number(code + 10, p.y);
    number(code + 20, p.z);
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

void header(DxfOut& out, Vec2 extent_max) {
  out.group(0, "SECTION");
  out.group(2, "HEADER");
  out.group(9, "$ACADVER");
  out.group(1, "AC1009");
  out.group(9, "$DWGCODEPAGE");
  out.group(3, "ANSI_932");
  out.group(9, "$EXTMIN");
  out.point(10, Vec2{0, 0});
  out.group(9, "$EXTMAX");
  out.point(10, extent_max);
  out.group(0, "ENDSEC");
}

void tables(DxfOut& out) {
  out.group(0, "SECTION");
  out.group(2, "TABLES");
  out.group(0, "TABLE");
  out.group(2, "LTYPE");
  out.group(70, 3);
  // Dashes are positive lengths, gaps negative, in mm on the sheet.
  const std::vector<double> patterns[] = {
      {},
      {HIDDEN_DASH_MM, -HIDDEN_GAP_MM},
      {CENTRE_LONG_MM, -CENTRE_GAP_MM, CENTRE_SHORT_MM, -CENTRE_GAP_MM}};
  const char* descriptions[] = {"Solid line", "Hidden __ __ __",
                                "Center ____ _ ____ _"};
  for (int i = 0; i < 3; ++i) {
    out.group(0, "LTYPE");
    out.group(2, linetype_name(static_cast<LineType>(i)));
    out.group(70, 0);
    out.group(3, descriptions[i]);
    out.group(72, 65);
    out.group(73, static_cast<int>(patterns[i].size()));
    double total = 0;
    for (double d : patterns[i]) total += std::abs(d);
    out.number(40, total);
    for (double d : patterns[i]) out.number(49, d);
  }
  out.group(0, "ENDTAB");
  out.group(0, "TABLE");
  out.group(2, "LAYER");
  out.group(70, static_cast<int>(std::size(ALL_LAYERS)));
  for (Layer layer : ALL_LAYERS) {
    out.group(0, "LAYER");
    out.group(2, layer_name(layer));
    out.group(70, 0);
    out.group(62, layer_colour(layer));
    out.group(6, linetype_name(linetype_of(layer)));
  }
  out.group(0, "ENDTAB");
  out.group(0, "ENDSEC");
}

}  // namespace

std::string sheet_dxf(const Sheet& sheet) {
  DxfOut out;
  header(out, {sheet.width_mm, sheet.height_mm});
  tables(out);
  out.group(0, "SECTION");
  out.group(2, "ENTITIES");
  for (const PaperLine& l : sheet.lines) {
    out.group(0, "LINE");
    out.group(8, layer_name(l.layer));
    if (l.type != LineType::continuous) out.group(6, linetype_name(l.type));
    out.point(10, l.a);
    out.point(11, l.b);
  }
  for (const PaperCircle& c : sheet.circles) {
    out.group(0, "CIRCLE");
    out.group(8, layer_name(c.layer));
    out.point(10, c.centre);
    out.number(40, c.radius_mm);
  }
  for (const PaperTriangle& t : sheet.triangles) {
    // A SOLID's third and fourth corners are the same for a triangle.
    out.group(0, "SOLID");
    out.group(8, layer_name(t.layer));
    out.point(10, t.a);
    out.point(11, t.b);
    out.point(12, t.c);
    out.point(13, t.c);
  }
  for (const PaperText& t : sheet.texts) {
    out.group(0, "TEXT");
    out.group(8, layer_name(t.layer));
    out.point(10, t.at);
    out.number(40, t.height_mm);
    out.group(1, utf8_to_sjis(with_stray_bytes_shown(t.text)));
    if (t.angle_deg != 0) out.number(50, t.angle_deg);
    if (t.anchor != Anchor::left) {
      // Centred or right-aligned text is placed by its alignment point.
      out.group(72, t.anchor == Anchor::centre ? 1 : 2);
      out.point(11, t.at);
    }
  }
  out.group(0, "ENDSEC");
  out.group(0, "EOF");
  return out.text();
}

std::string model_dxf(const std::vector<Segment3d>& model) {
  DxfOut out;
  out.group(0, "SECTION");
  out.group(2, "HEADER");
  out.group(9, "$ACADVER");
  out.group(1, "AC1009");
  out.group(0, "ENDSEC");
  out.group(0, "SECTION");
  out.group(2, "ENTITIES");
  for (const Segment3d& s : model) {
    out.group(0, "LINE");
    out.group(8, "MODEL");
    out.point(10, s.a);
    out.point(11, s.b);
  }
  out.group(0, "ENDSEC");
  out.group(0, "EOF");
  return out.text();
}

}  // namespace wv
