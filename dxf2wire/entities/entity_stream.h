// Entities read one by one from the groups of a section, with one group
// of look-ahead: an entity ends where the next code-0 group starts.
#pragma once

#include <string_view>

#include "dxf2wire/entities/entity.h"
#include "dxf2wire/reading/group_source.h"

namespace wv {

class EntityStream {
 public:
  explicit EntityStream(GroupSource& groups) : groups_(groups) {}

  // Move to the next group; false at the end of the file.
  bool advance() { return at_ = groups_.next(code_, value_); }
  bool at_end() const { return !at_; }
  int code() const { return code_; }
  // Valid until the next advance or read.
  std::string_view value() const { return value_; }
  bool is(std::string_view type) const {
    return at_ && code_ == 0 && value_ == type;
  }
  // Read the entity whose code-0 group is current (with the VERTEX
  // entities and the SEQEND of a POLYLINE); the next code-0 group is
  // current afterwards, or the end of the file.
  void read(Entity& entity);
  long position() const { return groups_.position(); }

 private:
  // Groups after the first `kept` of the entity are read and dropped.
  void read_groups(Entity& entity, std::size_t kept);

  GroupSource& groups_;
  bool at_ = false;
  int code_ = 0;
  std::string_view value_;
};

}  // namespace wv
