#include "drawing/svg_writer.h"

#include "drawing/shown_bytes.h"
#include "drawing/svg_text.h"

namespace wv {
namespace {

// The fonts asked for: the Japanese gothic faces of the usual systems.
constexpr const char* FONT_FAMILY =
    "'IPAexGothic', 'IPAexゴシック', 'Noto Sans CJK JP', 'Hiragino Sans', "
    "'Yu Gothic', 'Meiryo', sans-serif";

const char* colour(Stroke stroke) {
  return stroke == Stroke::grid ? "#999999" : "#000000";
}

// The dash pattern of a line type (and the flat ends that keep the dashes
// their length), nothing for a continuous line.
std::string dash_attributes(LineType type) {
  switch (type) {
    case LineType::continuous:
      return "";
    case LineType::hidden:
      return " stroke-dasharray=\"" + svg_number(HIDDEN_DASH_MM) + " " +
             svg_number(HIDDEN_GAP_MM) + "\" stroke-linecap=\"butt\"";
    case LineType::centre:
      return " stroke-dasharray=\"" + svg_number(CENTRE_LONG_MM) + " " +
             svg_number(CENTRE_GAP_MM) + " " + svg_number(CENTRE_SHORT_MM) +
             " " + svg_number(CENTRE_GAP_MM) + "\" stroke-linecap=\"butt\"";
  }
  return "";
}

}  // namespace

std::string sheet_svg(const Sheet& sheet, const std::string& title) {
  const double h = sheet.height_mm;
  std::string out;
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         svg_number(sheet.width_mm) + "mm\" height=\"" + svg_number(h) +
         "mm\" viewBox=\"0 0 " + svg_number(sheet.width_mm) + " " +
         svg_number(h) + "\">\n";
  out += "<title>" + xml_escaped(with_stray_bytes_shown(title)) + "</title>\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  out += "<g fill=\"none\" stroke-linecap=\"round\">\n";
  for (const PaperLine& l : sheet.lines)
    out += "<line x1=\"" + svg_number(l.a.x) + "\" y1=\"" +
           svg_number(h - l.a.y) + "\" x2=\"" + svg_number(l.b.x) + "\" y2=\"" +
           svg_number(h - l.b.y) + "\" stroke=\"" + colour(l.stroke) +
           "\" stroke-width=\"" + svg_number(stroke_width_mm(l.stroke)) + "\"" +
           dash_attributes(l.type) + "/>\n";
  for (const PaperCircle& c : sheet.circles)
    out += "<circle cx=\"" + svg_number(c.centre.x) + "\" cy=\"" +
           svg_number(h - c.centre.y) + "\" r=\"" + svg_number(c.radius_mm) +
           "\" stroke=\"" + colour(c.stroke) + "\" stroke-width=\"" +
           svg_number(stroke_width_mm(c.stroke)) + "\"/>\n";
  out += "</g>\n<g fill=\"#000000\" stroke=\"none\">\n";
  for (const PaperTriangle& t : sheet.triangles)
    out += "<polygon points=\"" + svg_number(t.a.x) + "," +
           svg_number(h - t.a.y) + " " + svg_number(t.b.x) + "," +
           svg_number(h - t.b.y) + " " + svg_number(t.c.x) + "," +
           svg_number(h - t.c.y) + "\"/>\n";
  out += "</g>\n<g fill=\"#000000\" font-family=\"" + xml_escaped(FONT_FAMILY) +
         "\">\n";
  for (const PaperText& t : sheet.texts) {
    const char* anchor = t.anchor == Anchor::centre  ? "middle"
                         : t.anchor == Anchor::right ? "end"
                                                     : "start";
    const std::string x = svg_number(t.at.x), y = svg_number(h - t.at.y);
    out += "<text x=\"" + x + "\" y=\"" + y + "\" font-size=\"" +
           svg_number(t.height_mm) + "\" text-anchor=\"" + anchor + "\"";
    if (t.angle_deg != 0)
      out += " transform=\"rotate(" + svg_number(-t.angle_deg) + " " + x + " " +
             y + ")\"";
    // Appended piece by piece: GCC 12 warns (-Wrestrict, falsely) on
    // ">" + std::string in an optimised build.
    out += '>';
    out += xml_escaped(with_stray_bytes_shown(t.text));
    out += "</text>\n";
  }
  out += "</g>\n</svg>\n";
  return out;
}

}  // namespace wv
