#include "dxf2wire/entities/drawing_walker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "dxf2wire/entities/curve_chords.h"
#include "dxf2wire/entities/entity_edges.h"
#include "dxf2wire/entities/linetypes.h"
#include "dxf2wire/entities/ocs.h"

namespace wv {
namespace {

constexpr int MAX_NESTING = 64;
constexpr long MAX_ARRAY = 1000000;  // elements of one MINSERT
// The work of the whole run: every entity drawn, every placement of a
// block (each element of a MINSERT array, empty blocks included) and every
// edge drawn, in model space and in blocks alike. Real drawings stay far
// below it (the largest seen take some ten thousand); a drawing that
// reaches it is cut off within a few seconds.
constexpr std::uint64_t MAX_EXPANDED = 5000000;
// The memory kept for the layers and the block definitions, roughly:
// the largest real drawings keep a few megabytes.
constexpr std::size_t MAX_KEPT_BYTES = 32u << 20;
// What one layer entry takes beside its name.
constexpr std::size_t LAYER_BYTES = 96;

bool is_finite(Vec3 p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

void BudgetedEdges::edge(Vec3 a, Vec3 b) {
  if (spent_ >= budget_) {
    ++over_budget;
    return;
  }
  ++spent_;
  if (!is_finite(a) || !is_finite(b)) {
    ++out_of_range;
    return;
  }
  out_.edge(a, b);
}

DrawingWalker::DrawingWalker(GroupSource& groups, const WalkOptions& options,
                             EdgeOut& out, ConversionReport& report)
    : stream_(groups),
      options_(options),
      report_(report),
      out_(out, expanded_, MAX_EXPANDED) {}

void DrawingWalker::expect_more(const char* section) {
  if (stream_.at_end()) {
    throw std::runtime_error(std::string("the file ends inside the ") +
                             section + " section");
  }
}

void DrawingWalker::run(const std::function<void()>& on_entities) {
  report_.expansion_limit = MAX_EXPANDED;
  struct Totals {
    const BudgetedEdges& edges;
    ConversionReport& report;
    ~Totals() { report.out_of_range = edges.out_of_range; }
  } totals{out_, report_};
  stream_.advance();
  for (;;) {
    while (!stream_.at_end() && !stream_.is("SECTION")) stream_.advance();
    if (stream_.at_end()) throw std::runtime_error("no ENTITIES section");
    if (!stream_.advance()) throw std::runtime_error("no ENTITIES section");
    const std::string name(stream_.value());
    stream_.advance();
    // Sections start at their first code-0 group.
    while (!stream_.at_end() && stream_.code() != 0) stream_.advance();
    if (name == "TABLES") {
      read_tables();
    } else if (name == "BLOCKS") {
      read_blocks();
    } else if (name == "ENTITIES") {
      on_entities();
      read_entities();
      return;
    } else {
      skip_section();
    }
  }
}

void DrawingWalker::skip_section() {
  while (!stream_.at_end() && !stream_.is("ENDSEC")) stream_.advance();
}

void DrawingWalker::read_tables() {
  Entity entry;
  for (;;) {
    expect_more("TABLES");
    if (stream_.is("ENDSEC")) return;
    stream_.read(entry);
    if (entry.type != "LAYER") continue;
    const std::size_t bytes = LAYER_BYTES + 2 * entry.text_or(2, "").size();
    if (kept_bytes_ + bytes > MAX_KEPT_BYTES) {
      report_.passed_over(entry.type, PassReason::MEMORY_BUDGET);
      continue;
    }
    kept_bytes_ += bytes;
    layers_.add(entry);
  }
}

void DrawingWalker::read_blocks() {
  Block* block = nullptr;
  Entity entity;
  for (;;) {
    expect_more("BLOCKS");
    if (stream_.is("ENDSEC")) return;
    stream_.read(entity);
    if (entity.type == "BLOCK") {
      block = &blocks_.start(entity);
    } else if (entity.type == "ENDBLK") {
      block = nullptr;
    } else if (block != nullptr) {
      if (entity.too_large) {
        report_.passed_over(entity.type, PassReason::TOO_LARGE);
        continue;
      }
      entity.shrink();
      const std::size_t bytes = entity.footprint();
      if (kept_bytes_ + bytes > MAX_KEPT_BYTES) {
        report_.passed_over(entity.type, PassReason::MEMORY_BUDGET);
        continue;
      }
      kept_bytes_ += bytes;
      block->entities.push_back(std::move(entity));
      entity = Entity();
    }
  }
}

void DrawingWalker::read_entities() {
  Entity entity;
  for (;;) {
    expect_more("ENTITIES");
    if (stream_.is("ENDSEC")) return;
    stream_.read(entity);
    draw(entity, options_.root, false, 0, Inherited{});
  }
}

void DrawingWalker::draw(const Entity& e, const Affine& to_world, bool in_block,
                         int depth, const Inherited& from) {
  const std::string_view type = e.type;
  if (type == "SEQEND" || type == "ENDBLK") return;  // structure only
  // Every entity met is charged, the ones passed over too.
  if (expanded_ >= MAX_EXPANDED) {
    report_.passed_over(e.type, PassReason::EXPANSION_LIMIT);
    return;
  }
  ++expanded_;
  if (e.too_large) {
    report_.passed_over(e.type, PassReason::TOO_LARGE);
    return;
  }
  if (!in_block && e.integer_or(67, 0) == 1) {
    report_.passed_over(e.type, PassReason::PAPER_SPACE);
    return;
  }
  // An entity of a block on layer 0 takes the layer of its insert, which
  // was shown.
  const std::string_view layer = e.text_or(8, "0");
  if (!(in_block && layer == "0") && layers_.hidden(layer)) {
    report_.passed_over(e.type, PassReason::HIDDEN_LAYER);
    return;
  }
  // The linetype drawn: the entity's own, its layer's (BYLAYER, or none
  // given) or its insert's (BYBLOCK).
  const std::string_view shown_layer =
      in_block && layer == "0" ? from.layer : layer;
  std::string_view linetype = e.text_or(6, "BYLAYER");
  if (name_key(linetype) == "BYBLOCK") {
    linetype = from.linetype;
  } else if (name_key(linetype) == "BYLAYER") {
    linetype = layers_.linetype(shown_layer);
  }
  if (type == "INSERT") {
    expand(e, to_world, depth, Inherited{shown_layer, linetype});
    return;
  }
  if (!options_.keep_centre_lines && is_centre_linetype(linetype)) {
    report_.passed_over(e.type, PassReason::CENTRE_LINE);
    return;
  }
  const std::uint64_t out_of_range = out_.out_of_range;
  const std::uint64_t over_budget = out_.over_budget;
  const long segments = draw_entity(e, to_world, options_.arc_segments, out_);
  const auto lost = static_cast<long>(out_.out_of_range - out_of_range);
  const auto cut = static_cast<long>(out_.over_budget - over_budget);
  if (segments < 0) {
    report_.passed_over(e.type, PassReason::NOT_CONVERTED);
  } else if (segments > 0 && lost == segments) {
    report_.passed_over(e.type, PassReason::OUT_OF_RANGE);
  } else {
    report_.converted(e.type, segments - lost - cut);
    if (cut > 0) ++report_.expansions_cut;
  }
}

void DrawingWalker::expand(const Entity& insert, const Affine& to_world,
                           int depth, const Inherited& own) {
  const Block* block = blocks_.find(insert.text_or(2, ""));
  if (block == nullptr) {
    report_.passed_over(insert.type, PassReason::NO_BLOCK);
    return;
  }
  if (std::find(expanding_.begin(), expanding_.end(), block) !=
      expanding_.end()) {
    report_.passed_over(insert.type, PassReason::SELF_INSERT);
    return;
  }
  if (expanded_ >= MAX_EXPANDED) {
    report_.passed_over(insert.type, PassReason::EXPANSION_LIMIT);
    return;
  }
  if (depth >= MAX_NESTING) {
    report_.passed_over(insert.type, PassReason::TOO_DEEP);
    return;
  }
  const long columns = std::max(1, insert.integer_or(70, 1));
  const long rows = std::max(1, insert.integer_or(71, 1));
  if (columns * rows > MAX_ARRAY) {
    report_.passed_over(insert.type, PassReason::ARRAY_TOO_LARGE);
    return;
  }
  const Vec3 scale{insert.number_or(41, 1), insert.number_or(42, 1),
                   insert.number_or(43, 1)};
  const double angle = insert.number_or(50, 0) * PI / 180;
  const double column_spacing = insert.number_or(44, 0);
  const double row_spacing = insert.number_or(45, 0);
  const Vec3 at = insert.point_or(10);
  const Affine ocs = ocs_to_world(insert.extrusion());
  // Block points: less the base point, scaled, turned, moved to the insert
  // point (an array element moved on along the turned rows and columns),
  // then from the insert's OCS into the world of the enclosing block.
  const Affine placed = Affine::translation(block->base * -1)
                            .then(Affine::scaling(scale))
                            .then(Affine::rotation_z(angle));
  const double c = std::cos(angle), s = std::sin(angle);
  report_.converted(insert.type, 0);
  ++report_.blocks_expanded;
  expanding_.push_back(block);
  // Once the run's budget of expanded entities is spent, the rest of the
  // block is left out: nested blocks that each insert the next one twice
  // would otherwise expand 2^depth times.
  bool cut = false;
  for (long row = 0; row < rows && !cut; ++row) {
    for (long column = 0; column < columns && !cut; ++column) {
      const double ox = column * column_spacing, oy = row * row_spacing;
      const Vec3 offset{ox * c - oy * s, ox * s + oy * c, 0};
      // Every placement is charged, so arrays of empty blocks end too.
      if (expanded_ >= MAX_EXPANDED) {
        cut = true;
        break;
      }
      ++expanded_;
      const Affine m = placed.then(Affine::translation(at + offset))
                           .then(ocs)
                           .then(to_world);
      for (const Entity& child : block->entities) {
        if (expanded_ >= MAX_EXPANDED) {
          cut = true;
          break;
        }
        draw(child, m, true, depth + 1, own);
      }
    }
  }
  expanding_.pop_back();
  if (cut) ++report_.expansions_cut;
}

}  // namespace wv
