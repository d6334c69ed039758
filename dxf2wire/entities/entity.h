// One entity of a drawing as its groups: the type (the value of its code-0
// group) and every group behind it, with the readings the converters need.
// A POLYLINE holds its VERTEX entities as children.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dxf2wire/entities/affine.h"

namespace wv {

// The most groups one entity keeps, its children's included: a larger
// entity is read to its end and passed over, so memory stays bounded.
constexpr std::size_t MAX_ENTITY_GROUPS = 500000;

class Entity {
 public:
  std::string type;
  std::vector<Entity> children;
  // More groups than MAX_ENTITY_GROUPS: the groups are incomplete.
  bool too_large = false;

  void clear();
  void add(int code, std::string_view value, long position);
  // The groups of this entity and its children.
  std::size_t total_groups() const;
  // The memory the entity holds, roughly, in bytes.
  std::size_t footprint() const;
  // Give back the room its containers took while growing.
  void shrink();

  std::size_t size() const { return groups_.size(); }
  int code(std::size_t i) const { return groups_[i].code; }
  std::string_view text(std::size_t i) const {
    return {text_.data() + groups_[i].offset, groups_[i].length};
  }
  // The value of group i as a number; throws DxfError when it is none.
  double number(std::size_t i) const;
  int integer(std::size_t i) const;

  // Index of the first group with code; size() when there is none.
  std::size_t find(int code) const;
  double number_or(int code, double fallback) const;
  int integer_or(int code, int fallback) const;
  std::string_view text_or(int code, std::string_view fallback) const;
  // The point of codes base, base + 10, base + 20; missing parts from
  // fallback.
  Vec3 point_or(int base, Vec3 fallback = {}) const;
  // The extrusion direction (210/220/230), (0, 0, 1) when missing.
  Vec3 extrusion() const { return point_or(210, {0, 0, 1}); }

 private:
  struct Group {
    int code;
    std::uint32_t offset;
    std::uint32_t length;
    long position;
  };
  std::vector<Group> groups_;
  std::string text_;
};

}  // namespace wv
