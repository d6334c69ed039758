// The --all-entities reading of a drawing: the layers of TABLES, the
// blocks of BLOCKS, then every entity of ENTITIES drawn as edges, INSERT
// entities expanded with their placement (nested blocks and MINSERT
// arrays too), paper space and hidden layers passed over.
#pragma once

#include <cstdint>
#include <functional>

#include "dxf2wire/conversion_report.h"
#include "dxf2wire/drawing_tables.h"
#include "dxf2wire/edge_path.h"
#include "dxf2wire/entity_stream.h"

namespace wv {

struct WalkOptions {
  int arc_segments = 5;  // chords per quarter circle
  Affine root;           // the whole drawing's placement (--z-up)
};

class DrawingWalker {
 public:
  DrawingWalker(GroupSource& groups, const WalkOptions& options, EdgeOut& out,
                ConversionReport& report)
      : stream_(groups), options_(options), out_(out), report_(report) {}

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
            int depth);
  void expand(const Entity& insert, const Affine& to_world, int depth);

  EntityStream stream_;
  const WalkOptions& options_;
  EdgeOut& out_;
  ConversionReport& report_;
  LayerTable layers_;
  BlockTable blocks_;
  std::vector<const Block*> expanding_;  // the recursion guard
  std::uint64_t expanded_ = 0;           // entities and edges from blocks
};

}  // namespace wv
