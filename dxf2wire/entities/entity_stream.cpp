#include "dxf2wire/entities/entity_stream.h"

namespace wv {

void EntityStream::read_groups(Entity& entity, std::size_t kept) {
  entity.clear();
  entity.type.assign(value_);
  while (advance() && code_ != 0) {
    if (kept < MAX_ENTITY_GROUPS) {
      entity.add(code_, value_, position());
      ++kept;
    } else {
      entity.too_large = true;
    }
  }
}

void EntityStream::read(Entity& entity) {
  read_groups(entity, 0);
  if (std::string_view(entity.type) != "POLYLINE") return;
  std::size_t kept = entity.size();
  Entity dropped;
  while (is("VERTEX")) {
    if (kept < MAX_ENTITY_GROUPS) {
      entity.children.emplace_back();
      read_groups(entity.children.back(), kept);
      kept += entity.children.back().size() + 1;
      if (entity.children.back().too_large) entity.too_large = true;
    } else {
      read_groups(dropped, MAX_ENTITY_GROUPS);
      entity.too_large = true;
    }
  }
  if (is("SEQEND")) read_groups(dropped, MAX_ENTITY_GROUPS);
}

}  // namespace wv
