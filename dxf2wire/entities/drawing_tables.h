// What the TABLES and BLOCKS sections tell the conversion: the layers
// whose entities are not shown (frozen or switched off) and the block
// definitions that INSERT entities place. Names compare without regard
// to case, as CAD programs do.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "dxf2wire/entities/entity.h"
#include "dxf2wire/reading/name_key.h"

namespace wv {

class LayerTable {
 public:
  // A LAYER entry of the TABLES section.
  void add(const Entity& layer);
  bool hidden(std::string_view name) const;
  // The layer's linetype (group 6), CONTINUOUS when it has none.
  std::string_view linetype(std::string_view name) const;

 private:
  struct Layer {
    bool hidden = false;
    std::string linetype;
  };
  std::map<std::string, Layer> layers_;
};

struct Block {
  std::string name;
  Vec3 base;
  std::vector<Entity> entities;
};

class BlockTable {
 public:
  // A new definition from its BLOCK entity; a later one of the same name
  // replaces an earlier one.
  Block& start(const Entity& block);
  const Block* find(std::string_view name) const;
  std::size_t size() const { return blocks_.size(); }

 private:
  std::map<std::string, Block> blocks_;
};

}  // namespace wv
