// The scale of a drawing: paper length : model length, with one side 1.
// The standard scales run 10:1, 5:1, 2:1, 1:1, 1:2, 1:5, 1:10, 1:20, 1:50,
// 1:100, ... (ISO 5455).
#pragma once

#include <optional>
#include <string>

namespace wv {

struct DrawingScale {
  int paper = 1;  // mm on the paper ...
  int model = 1;  // ... per this many mm of the model
  double factor() const { return double(paper) / model; }
  bool operator==(const DrawingScale&) const = default;
};

// The largest standard scale not above factor (paper mm per model mm);
// nothing when factor is not above 0 or below every standard scale.
std::optional<DrawingScale> largest_standard_scale(double factor);
// "1:N" or "N:1" with N a whole number from 1 to 1000000; nothing for any
// other text.
std::optional<DrawingScale> parse_scale(const std::string& text);
// "1:2", "5:1", "1:1".
std::string scale_text(const DrawingScale& scale);

}  // namespace wv
