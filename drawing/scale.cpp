#include "drawing/scale.h"

#include <array>
#include <cmath>

namespace wv {
namespace {

constexpr int LARGEST_ENLARGEMENT = 10;
constexpr int SMALLEST_REDUCTION = 1000000;
// A factor this close below a scale still takes it: the layout's sums
// should not lose a scale to rounding.
constexpr double FIT_TOLERANCE = 1e-9;

bool parse_whole(const std::string& s, int& value) {
  if (s.empty() || s.size() > 7) return false;
  value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= SMALLEST_REDUCTION;
}

}  // namespace

std::optional<DrawingScale> largest_standard_scale(double factor) {
  if (!(factor > 0)) return std::nullopt;
  const double fits = factor * (1 + FIT_TOLERANCE);
  for (int n : std::array{10, 5, 2})
    if (n <= LARGEST_ENLARGEMENT && n <= fits) return DrawingScale{n, 1};
  for (int decade = 1; decade <= SMALLEST_REDUCTION; decade *= 10)
    for (int step : std::array{1, 2, 5}) {
      const long long n = static_cast<long long>(step) * decade;
      if (n > SMALLEST_REDUCTION) return std::nullopt;
      if (1.0 / n <= fits) return DrawingScale{1, static_cast<int>(n)};
    }
  return std::nullopt;
}

std::optional<DrawingScale> parse_scale(const std::string& text) {
  const auto colon = text.find(':');
  if (colon == std::string::npos) return std::nullopt;
  int paper = 0, model = 0;
  if (!parse_whole(text.substr(0, colon), paper) ||
      !parse_whole(text.substr(colon + 1), model))
    return std::nullopt;
  if (paper != 1 && model != 1) return std::nullopt;
  return DrawingScale{paper, model};
}

std::string scale_text(const DrawingScale& scale) {
  return std::to_string(scale.paper) + ":" + std::to_string(scale.model);
}

}  // namespace wv
