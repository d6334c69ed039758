// The account an --all-entities conversion gives at its end: per entity
// type how many were converted into how many segments and how many were
// passed over (and why), blocks expanded, edges left out as duplicates or
// of zero length, and a warning when wireview cannot show them all.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

namespace wv {

// wireview loads the first this many segments of a model file.
constexpr std::uint64_t WIREVIEW_SEGMENTS = 1000;

enum class PassReason {
  NOT_CONVERTED,  // a type without straight edges (TEXT, HATCH, ...)
  PAPER_SPACE,
  HIDDEN_LAYER,  // frozen or switched off
  NO_BLOCK,      // INSERT of a block that is not defined
  SELF_INSERT,   // INSERT of a block inside its own definition
  TOO_DEEP,      // blocks nested deeper than the converter follows
  ARRAY_TOO_LARGE,
  EXPANSION_LIMIT,  // met after the run's budget of work was spent
  OUT_OF_RANGE,     // every edge beyond the range of numbers
  CENTRE_LINE,      // drawn in a centre or chain linetype
  TOO_LARGE,        // more groups than one entity may hold
  MEMORY_BUDGET,    // a block entity or layer beyond the memory kept
};

class ConversionReport {
 public:
  void converted(std::string_view type, long segments);
  void passed_over(std::string_view type, PassReason reason);

  std::uint64_t blocks_expanded = 0;
  // Inserts and entities drawn only in part: the budget ran out.
  std::uint64_t expansions_cut = 0;
  std::uint64_t expansion_limit = 0;  // the budget, for the report's line
  std::uint64_t duplicates = 0;
  std::uint64_t zero_length = 0;
  // Edges left out because a point is beyond the range of numbers.
  std::uint64_t out_of_range = 0;
  // Edges left out because the model holds its most segments.
  std::uint64_t model_full = 0;
  std::uint64_t model_limit = 0;  // that most, for the report's line
  std::uint64_t segments_written = 0;

  struct Row {
    std::uint64_t converted = 0;
    std::uint64_t segments = 0;
    std::uint64_t passed_over = 0;
  };
  const std::map<std::string, Row>& rows() const { return rows_; }
  std::uint64_t passed_over_for(PassReason reason) const;

  // The report's lines (every one ends in a line feed).
  std::string text() const;

 private:
  Row& row_of(std::string_view type);

  std::map<std::string, Row> rows_;
  // The row of the type last counted: most drawings are long runs of one
  // type.
  std::string last_type_;
  Row* last_row_ = nullptr;
  std::map<PassReason, std::uint64_t> reasons_;
};

}  // namespace wv
