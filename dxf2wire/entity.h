// One entity of a drawing as its groups: the type (the value of its code-0
// group) and every group behind it, with the readings the converters need.
// A POLYLINE holds its VERTEX entities as children.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dxf2wire/affine.h"

namespace wv {

class Entity {
 public:
  std::string type;
  std::vector<Entity> children;

  void clear();
  void add(int code, std::string_view value, long position);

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
