/*
 * Layers and block definitions live in maps keyed by name_key of their name, and lookups fold the
 * name the same way. An undefined layer reads as shown and CONTINUOUS, an undefined block as
 * nullptr.
 */
#include "dxf2wire/entities/drawing_tables.h"

namespace wv {

void LayerTable::add(const Entity& layer) {
  constexpr int FROZEN = 1;
  // A negative colour number switches the layer off.
  const bool hidden =
      (layer.integer_or(70, 0) & FROZEN) != 0 || layer.integer_or(62, 7) < 0;
  Layer& entry = layers_[name_key(layer.text_or(2, ""))];
  entry.hidden = hidden;
  entry.linetype.assign(layer.text_or(6, "CONTINUOUS"));
}

bool LayerTable::hidden(std::string_view name) const {
  const auto it = layers_.find(name_key(name));
  return it != layers_.end() && it->second.hidden;
}

// The view can point into the stored layer, so adding that layer again may invalidate it.
std::string_view LayerTable::linetype(std::string_view name) const {
  const auto it = layers_.find(name_key(name));
  return it == layers_.end() ? std::string_view("CONTINUOUS")
                             : std::string_view(it->second.linetype);
}

Block& BlockTable::start(const Entity& block) {
  const std::string_view name = block.text_or(2, "");
  Block& b = blocks_[name_key(name)];
  b.name.assign(name);
  b.base = block.point_or(10);
  // A repeated name reuses the entry, so the earlier definition's entities must go first.
  b.entities.clear();
  return b;
}

const Block* BlockTable::find(std::string_view name) const {
  const auto it = blocks_.find(name_key(name));
  return it == blocks_.end() ? nullptr : &it->second;
}

}  // namespace wv
