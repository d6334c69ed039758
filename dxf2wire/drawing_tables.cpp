#include "dxf2wire/drawing_tables.h"

namespace wv {

std::string name_key(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

void LayerTable::add(const Entity& layer) {
  constexpr int FROZEN = 1;
  // A negative colour number switches the layer off.
  const bool hidden =
      (layer.integer_or(70, 0) & FROZEN) != 0 || layer.integer_or(62, 7) < 0;
  hidden_[name_key(layer.text_or(2, ""))] = hidden;
}

bool LayerTable::hidden(std::string_view name) const {
  const auto it = hidden_.find(name_key(name));
  return it != hidden_.end() && it->second;
}

Block& BlockTable::start(const Entity& block) {
  const std::string_view name = block.text_or(2, "");
  Block& b = blocks_[name_key(name)];
  b.name.assign(name);
  b.base = block.point_or(10);
  b.entities.clear();
  return b;
}

const Block* BlockTable::find(std::string_view name) const {
  const auto it = blocks_.find(name_key(name));
  return it == blocks_.end() ? nullptr : &it->second;
}

}  // namespace wv
