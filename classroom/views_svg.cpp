#include "classroom/views_svg.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "drawing/svg_text.h"
#include "drawing/views.h"

namespace wv::cls {
namespace {

// Room around and between the views: a share of the largest view's side,
// at least a millimetre.
constexpr double GAP_SHARE = 0.25;
constexpr double MIN_GAP_MM = 1;
// The stroke width as a share of the drawing's larger side.
constexpr double STROKE_SHARE = 0.004;

struct Extent {
  double x1 = std::numeric_limits<double>::max(), y1 = x1;
  double x2 = -x1, y2 = -x1;
  void add(const Vec2& p) {
    x1 = std::min(x1, p.x);
    y1 = std::min(y1, p.y);
    x2 = std::max(x2, p.x);
    y2 = std::max(y2, p.y);
  }
  bool empty() const { return x1 > x2; }
};

}  // namespace

std::string three_views_svg(const std::vector<ColouredEdge>& edges) {
  const ViewKind kinds[] = {ViewKind::front, ViewKind::plan, ViewKind::right};
  Extent ext[3];
  for (const ColouredEdge& e : edges)
    for (int v = 0; v < 3; ++v) {
      ext[v].add(project(kinds[v], {e.edge.a.x, e.edge.a.y, e.edge.a.z}));
      ext[v].add(project(kinds[v], {e.edge.b.x, e.edge.b.y, e.edge.b.z}));
    }
  for (Extent& e : ext)
    if (e.empty()) e = Extent{0, 0, 1, 1};
  double largest = 0;
  for (const Extent& e : ext)
    largest = std::max({largest, e.x2 - e.x1, e.y2 - e.y1});
  const double gap = std::max(MIN_GAP_MM, largest * GAP_SHARE);
  // Paper coordinates, y up: the front view's lower-left corner at
  // (GAP, GAP); the plan above it, the right side to its right.
  const double front_w = ext[0].x2 - ext[0].x1, front_h = ext[0].y2 - ext[0].y1;
  const double offset_x[3] = {gap - ext[0].x1, gap - ext[1].x1,
                              2 * gap + front_w - ext[2].x1};
  const double offset_y[3] = {gap - ext[0].y1, 2 * gap + front_h - ext[1].y1,
                              gap - ext[2].y1};
  const double width = 3 * gap + front_w + (ext[2].x2 - ext[2].x1);
  const double height = 3 * gap + front_h + (ext[1].y2 - ext[1].y1);
  const double stroke = std::max(width, height) * STROKE_SHARE;

  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
      svg_number(width) + " " + svg_number(height) +
      "\" stroke-linecap=\"round\" stroke-width=\"" + svg_number(stroke) +
      "\">\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  for (int v = 0; v < 3; ++v) {
    svg += "<g class=\"view\" data-view=\"";
    svg += v == 0 ? "front" : v == 1 ? "plan" : "right";
    svg += "\">\n";
    for (const ColouredEdge& e : edges) {
      const Vec2 a = project(kinds[v], {e.edge.a.x, e.edge.a.y, e.edge.a.z});
      const Vec2 b = project(kinds[v], {e.edge.b.x, e.edge.b.y, e.edge.b.z});
      svg += "<line x1=\"" + svg_number(a.x + offset_x[v]) + "\" y1=\"" +
             svg_number(height - (a.y + offset_y[v])) + "\" x2=\"" +
             svg_number(b.x + offset_x[v]) + "\" y2=\"" +
             svg_number(height - (b.y + offset_y[v])) + "\" stroke=\"" +
             xml_escaped(e.colour) + "\"";
      if (e.label.empty()) {
        svg += "/>\n";
      } else {
        svg += "><title>" + xml_escaped(e.label) + "</title></line>\n";
      }
    }
    svg += "</g>\n";
  }
  svg += "</svg>\n";
  return svg;
}

std::string comparison_svg(const EdgeComparison& c) {
  std::vector<ColouredEdge> edges;
  // Missing and extra edges last, so that they are drawn on top.
  for (const Edge& e : c.matched) edges.push_back({e, MATCHED_COLOUR, ""});
  for (const Edge& e : c.missing) edges.push_back({e, MISSING_COLOUR, ""});
  for (const Edge& e : c.extra) edges.push_back({e, EXTRA_COLOUR, ""});
  return three_views_svg(edges);
}

std::string share_colour(double share) {
  share = std::clamp(share, 0.0, 1.0);
  const int grey = 0x90;
  const int r = static_cast<int>(grey + (0xd0 - grey) * share);
  const int gb = static_cast<int>(grey * (1 - share));
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", r, gb, gb);
  return buf;
}

}  // namespace wv::cls
