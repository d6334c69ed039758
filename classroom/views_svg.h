// The three views (front, plan above it, right side to its right, as the
// third-angle drawing places them) as SVG, each edge in its own colour.
#pragma once

#include <string>
#include <vector>

#include "exercise/edge_compare.h"

namespace wv::cls {

struct ColouredEdge {
  Edge edge;
  std::string colour;  // an SVG colour, e.g. "#d00000"
  std::string label;   // a tooltip ("" for none)
};

constexpr const char* MATCHED_COLOUR = "#1a7f37";
constexpr const char* MISSING_COLOUR = "#d00000";
constexpr const char* EXTRA_COLOUR = "#0a50d0";

std::string three_views_svg(const std::vector<ColouredEdge>& edges);
// A student's model against the task: matched green, missing red, extra
// blue.
std::string comparison_svg(const EdgeComparison& comparison);
// The colour of a share 0..1 of students who missed an edge: from grey
// (nobody) to red (everybody).
std::string share_colour(double share);

}  // namespace wv::cls
