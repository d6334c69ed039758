#include "dxf2wire/entity_stream.h"

namespace wv {

void EntityStream::read_groups(Entity& entity) {
  entity.clear();
  entity.type.assign(value_);
  while (advance() && code_ != 0) entity.add(code_, value_, position());
}

void EntityStream::read(Entity& entity) {
  read_groups(entity);
  if (std::string_view(entity.type) != "POLYLINE") return;
  while (is("VERTEX")) {
    entity.children.emplace_back();
    read_groups(entity.children.back());
  }
  if (is("SEQEND")) {
    Entity end;
    read_groups(end);
  }
}

}  // namespace wv
