// The --all-entities reading of a drawing: the layers of TABLES, the
// blocks of BLOCKS, then every entity of ENTITIES drawn as edges, INSERT
// entities expanded with their placement (nested blocks and MINSERT
// arrays too), paper space and hidden layers passed over.
#pragma once

#include <cstdint>
#include <functional>

#include "dxf2wire/entities/conversion_report.h"
#include "dxf2wire/entities/drawing_tables.h"
#include "dxf2wire/entities/edge_path.h"
#include "dxf2wire/entities/entity_stream.h"

namespace wv {

struct WalkOptions {
  int arc_segments = 5;  // chords per quarter circle
  Affine root;           // the whole drawing's placement (--z-up)
  // Draw entities of centre and chain linetypes too (--keep-centre-lines).
  bool keep_centre_lines = false;
};

// What the entities of a block take from the insert that places them:
// its layer (for those on layer 0) and its linetype (for BYBLOCK).
struct Inherited {
  std::string_view layer = "0";
  std::string_view linetype = "CONTINUOUS";
};

// The edges on their way out: each one charged to the run's budget
// (nothing passes once it is spent), and edges whose points are beyond the
// range of numbers (an overflow of a placement or an extrusion) left out
// and counted.
class BudgetedEdges : public EdgeOut {
 public:
  BudgetedEdges(EdgeOut& out, std::uint64_t& spent, std::uint64_t budget)
      : out_(out), spent_(spent), budget_(budget) {}
  void edge(Vec3 a, Vec3 b) override;
  bool full() const override { return spent_ >= budget_; }
  std::uint64_t out_of_range = 0;  // edges left out
  std::uint64_t over_budget = 0;   // edges left out

 private:
  EdgeOut& out_;
  std::uint64_t& spent_;
  std::uint64_t budget_;
};

class DrawingWalker {
 public:
  DrawingWalker(GroupSource& groups, const WalkOptions& options, EdgeOut& out,
                ConversionReport& report);

  // Read the drawing up to the end of its ENTITIES section, calling
  // on_entities when that section starts. Throws DxfError, or
  // std::runtime_error with "no ENTITIES section" or "the file ends
  // inside ..." (the caller puts the file's name in front).
  void run(const std::function<void()>& on_entities);

 private:
  void read_tables();
  void read_blocks();
  void read_entities();
  void skip_section();
  void expect_more(const char* section);
  void draw(const Entity& entity, const Affine& to_world, bool in_block,
            int depth, const Inherited& from);
  void expand(const Entity& insert, const Affine& to_world, int depth,
              const Inherited& own);

  EntityStream stream_;
  const WalkOptions& options_;
  ConversionReport& report_;
  LayerTable layers_;
  BlockTable blocks_;
  std::vector<const Block*> expanding_;  // the recursion guard
  // Entities, placements and edges so far, against the run's budget.
  std::uint64_t expanded_ = 0;
  std::size_t kept_bytes_ = 0;  // layers and blocks, roughly
  BudgetedEdges out_;
};

}  // namespace wv
