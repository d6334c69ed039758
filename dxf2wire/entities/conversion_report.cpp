#include "dxf2wire/entities/conversion_report.h"

#include "dxf2wire/entities/entity.h"
#include "dxf2wire/reading/message_text.h"

namespace wv {
namespace {

std::string padded(std::string text, std::size_t width, bool right) {
  if (text.size() >= width) return text;
  const std::string fill(width - text.size(), ' ');
  return right ? fill + text : text + fill;
}

std::string number(std::uint64_t n, std::size_t width) {
  return padded(std::to_string(n), width, true);
}

std::string reason_text(PassReason reason) {
  switch (reason) {
    case PassReason::NOT_CONVERTED:
      return "of types without straight edges";
    case PassReason::PAPER_SPACE:
      return "in paper space";
    case PassReason::HIDDEN_LAYER:
      return "on frozen or switched-off layers";
    case PassReason::NO_BLOCK:
      return "inserts of undefined blocks";
    case PassReason::SELF_INSERT:
      return "inserts of a block into itself";
    case PassReason::TOO_DEEP:
      return "inserts nested too deep";
    case PassReason::ARRAY_TOO_LARGE:
      return "arrays too large";
    case PassReason::EXPANSION_LIMIT:
      return "beyond the budget of the run";
    case PassReason::OUT_OF_RANGE:
      return "with coordinates beyond the range of numbers";
    case PassReason::CENTRE_LINE:
      return "centre and chain lines (--keep-centre-lines keeps them)";
    case PassReason::TOO_LARGE:
      return "too large to keep (more than " +
             std::to_string(MAX_ENTITY_GROUPS) + " groups)";
    case PassReason::MEMORY_BUDGET:
      return "beyond the memory kept for blocks and layers";
  }
  return "";
}

constexpr std::size_t MAX_ROWS = 256;
constexpr char OTHER_TYPES[] = "(others)";

}  // namespace

ConversionReport::Row& ConversionReport::row_of(std::string_view type) {
  if (last_row_ == nullptr || std::string_view(last_type_) != type) {
    last_type_.assign(type);
    // A drawing of endless made-up types shares one row past the first
    // few hundred, so the report stays small.
    if (rows_.size() >= MAX_ROWS && rows_.find(last_type_) == rows_.end()) {
      last_row_ = &rows_[OTHER_TYPES];
    } else {
      last_row_ = &rows_[last_type_];
    }
  }
  return *last_row_;
}

void ConversionReport::converted(std::string_view type, long segments) {
  Row& row = row_of(type);
  ++row.converted;
  row.segments += static_cast<std::uint64_t>(segments);
}

void ConversionReport::passed_over(std::string_view type, PassReason reason) {
  ++row_of(type).passed_over;
  ++reasons_[reason];
}

std::uint64_t ConversionReport::passed_over_for(PassReason reason) const {
  const auto it = reasons_.find(reason);
  return it == reasons_.end() ? 0 : it->second;
}

std::string ConversionReport::text() const {
  std::string out = "* Report\n";
  out += "  Entity          converted   segments  passed over\n";
  for (const auto& [type, row] : rows_) {
    // A type is text of the file: control bytes (a NUL too) are shown as
    // "?", so the report stays whole and on its lines.
    out += "  " + padded(shown(type), 14, false) + number(row.converted, 11) +
           number(row.segments, 11) + number(row.passed_over, 13) + "\n";
  }
  for (const auto& [reason, count] : reasons_) {
    out += "  Passed over: " + std::to_string(count) + " " +
           reason_text(reason) + "\n";
  }
  out += "  Blocks expanded: " + std::to_string(blocks_expanded) + "\n";
  if (expansions_cut > 0 || passed_over_for(PassReason::EXPANSION_LIMIT) > 0) {
    out += "* Warning: the drawing takes more than " +
           std::to_string(expansion_limit) +
           " entities, placements and edges; the conversion stopped there (" +
           std::to_string(expansions_cut) + " cut short).\n";
  }
  if (out_of_range > 0) {
    out += "  Edges beyond the range of numbers left out: " +
           std::to_string(out_of_range) + "\n";
  }
  if (model_full > 0) {
    out += "* Warning: the model is full at " + std::to_string(model_limit) +
           " segments; " + std::to_string(model_full) +
           " more edges were left out.\n";
  }
  out += "  Duplicate edges removed: " + std::to_string(duplicates) + "\n";
  out += "  Zero-length edges left out: " + std::to_string(zero_length) + "\n";
  out += "  Segments in the model: " + std::to_string(segments_written) + "\n";
  if (segments_written > WIREVIEW_SEGMENTS) {
    out += "* Warning: the model holds " + std::to_string(segments_written) +
           " segments; wireview shows the first 1000.\n"
           "  Convert a smaller part of the drawing, take coarser arcs\n"
           "  (--arc-segments=N, fewer chords per quarter circle), or --fit\n"
           "  to merge edges that meet in the work cube; --quiet leaves out\n"
           "  the per-segment lines.\n";
  }
  return out;
}

}  // namespace wv
