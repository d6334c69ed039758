#include "drawing/svg_writer.h"

#include <cstdio>

#include "drawing/shown_bytes.h"

namespace wv {
namespace {

// The fonts asked for: the Japanese gothic faces of the usual systems.
constexpr const char* FONT_FAMILY =
    "'IPAexGothic', 'IPAexゴシック', 'Noto Sans CJK JP', 'Hiragino Sans', "
    "'Yu Gothic', 'Meiryo', sans-serif";

std::string number(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", v);
  std::string s = buffer;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

std::string escaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // Control characters are not allowed in XML 1.0.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
    }
  }
  return out;
}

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
      return " stroke-dasharray=\"" + number(HIDDEN_DASH_MM) + " " +
             number(HIDDEN_GAP_MM) + "\" stroke-linecap=\"butt\"";
    case LineType::centre:
      return " stroke-dasharray=\"" + number(CENTRE_LONG_MM) + " " +
             number(CENTRE_GAP_MM) + " " + number(CENTRE_SHORT_MM) + " " +
             number(CENTRE_GAP_MM) + "\" stroke-linecap=\"butt\"";
  }
  return "";
}

}  // namespace

std::string sheet_svg(const Sheet& sheet, const std::string& title) {
  const double h = sheet.height_mm;
  std::string out;
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         number(sheet.width_mm) + "mm\" height=\"" + number(h) +
         "mm\" viewBox=\"0 0 " + number(sheet.width_mm) + " " + number(h) +
         "\">\n";
  out += "<title>" + escaped(with_stray_bytes_shown(title)) + "</title>\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  out += "<g fill=\"none\" stroke-linecap=\"round\">\n";
  for (const PaperLine& l : sheet.lines)
    out += "<line x1=\"" + number(l.a.x) + "\" y1=\"" + number(h - l.a.y) +
           "\" x2=\"" + number(l.b.x) + "\" y2=\"" + number(h - l.b.y) +
           "\" stroke=\"" + colour(l.stroke) + "\" stroke-width=\"" +
           number(stroke_width_mm(l.stroke)) + "\"" + dash_attributes(l.type) +
           "/>\n";
  for (const PaperCircle& c : sheet.circles)
    out += "<circle cx=\"" + number(c.centre.x) + "\" cy=\"" +
           number(h - c.centre.y) + "\" r=\"" + number(c.radius_mm) +
           "\" stroke=\"" + colour(c.stroke) + "\" stroke-width=\"" +
           number(stroke_width_mm(c.stroke)) + "\"/>\n";
  out += "</g>\n<g fill=\"#000000\" stroke=\"none\">\n";
  for (const PaperTriangle& t : sheet.triangles)
    out += "<polygon points=\"" + number(t.a.x) + "," + number(h - t.a.y) +
           " " + number(t.b.x) + "," + number(h - t.b.y) + " " + number(t.c.x) +
           "," + number(h - t.c.y) + "\"/>\n";
  out += "</g>\n<g fill=\"#000000\" font-family=\"" + escaped(FONT_FAMILY) +
         "\">\n";
  for (const PaperText& t : sheet.texts) {
    const char* anchor = t.anchor == Anchor::centre  ? "middle"
                         : t.anchor == Anchor::right ? "end"
                                                     : "start";
    const std::string x = number(t.at.x), y = number(h - t.at.y);
    out += "<text x=\"" + x + "\" y=\"" + y + "\" font-size=\"" +
           number(t.height_mm) + "\" text-anchor=\"" + anchor + "\"";
    if (t.angle_deg != 0)
      out += " transform=\"rotate(" + number(-t.angle_deg) + " " + x + " " + y +
             ")\"";
    // Appended piece by piece: GCC 12 warns (-Wrestrict, falsely) on
    // ">" + std::string in an optimised build.
    out += '>';
    out += escaped(with_stray_bytes_shown(t.text));
    out += "</text>\n";
  }
  out += "</g>\n</svg>\n";
  return out;
}

}  // namespace wv
