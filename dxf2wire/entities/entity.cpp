/*
 * Packs the values of an entity's groups end to end in one string, each group holding the offset
 * and length of its own. The readers by code take the first match and parse it only then, so a
 * malformed number throws when it is asked for, not when it is added.
 */
#include "dxf2wire/entities/entity.h"

#include <cmath>

#include "dxf2wire/reading/decimal_parse.h"
#include "dxf2wire/reading/dxf_reader.h"
#include "dxf2wire/reading/message_text.h"

namespace wv {

void Entity::clear() {
  type.clear();
  children.clear();
  groups_.clear();
  text_.clear();
  too_large = false;
}

std::size_t Entity::total_groups() const {
  std::size_t n = groups_.size();
  for (const Entity& child : children) n += child.total_groups();
  return n;
}

std::size_t Entity::footprint() const {
  // Capacities are counted, not sizes, so shrink() first gives a tighter figure.
  std::size_t bytes = sizeof(Entity) + type.capacity() +
                      groups_.capacity() * sizeof(Group) + text_.capacity();
  for (const Entity& child : children) bytes += child.footprint();
  return bytes;
}

void Entity::shrink() {
  groups_.shrink_to_fit();
  text_.shrink_to_fit();
  children.shrink_to_fit();
  for (Entity& child : children) child.shrink();
}

void Entity::add(int code, std::string_view value, long position) {
  // The offset is the size of text_ before the append, so the group is recorded first: after "10",
  // a value "2.5" gets offset 2 and length 3.
  groups_.push_back({code, static_cast<std::uint32_t>(text_.size()),
                     static_cast<std::uint32_t>(value.size()), position});
  text_.append(value);
}

double Entity::number(std::size_t i) const {
  double value = 0;
  if (!parse_double(text(i), value)) {
    throw DxfError("Invalid number " + quoted(text(i)) + " (line " +
                   std::to_string(groups_[i].position) + ")");
  }
  return value;
}

int Entity::integer(std::size_t i) const {
  int value = 0;
  if (parse_int(text(i), value)) return value;
  // Some programs write whole numbers as "1.0".
  const double d = number(i);
  // Casting a double outside the range of int is undefined, and 2e9 lies below 2147483647. The
  // cast drops a fraction: 2.7 gives 2.
  if (std::fabs(d) > 2e9) {
    throw DxfError("Invalid number " + quoted(text(i)) + " (line " +
                   std::to_string(groups_[i].position) + ")");
  }
  return static_cast<int>(d);
}

std::size_t Entity::find(int code) const {
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    if (groups_[i].code == code) return i;
  }
  return groups_.size();
}

double Entity::number_or(int code, double fallback) const {
  const std::size_t i = find(code);
  // The fallback stands in only for a missing group; a malformed value still throws.
  return i < size() ? number(i) : fallback;
}

int Entity::integer_or(int code, int fallback) const {
  const std::size_t i = find(code);
  return i < size() ? integer(i) : fallback;
}

std::string_view Entity::text_or(int code, std::string_view fallback) const {
  const std::size_t i = find(code);
  return i < size() ? text(i) : fallback;
}

Vec3 Entity::point_or(int base, Vec3 fallback) const {
  Vec3 p = fallback;
  // One pass over the groups: a point's codes are usually together.
  bool x = false, y = false, z = false;
  // The first group of each code wins, and the scan ends once all three are found; base 11 takes
  // 11, 21 and 31.
  for (std::size_t i = 0; i < groups_.size() && !(x && y && z); ++i) {
    const int c = groups_[i].code;
    if (c == base && !x) {
      p.x = number(i);
      x = true;
    } else if (c == base + 10 && !y) {
      p.y = number(i);
      y = true;
    } else if (c == base + 20 && !z) {
      p.z = number(i);
      z = true;
    }
  }
  return p;
}

}  // namespace wv
