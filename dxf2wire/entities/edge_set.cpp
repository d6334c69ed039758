#include "dxf2wire/entities/edge_set.h"

#include <cstring>

namespace wv {
namespace {

constexpr int INDEX_BITS = 20;
constexpr std::uint32_t INDEX_MASK = (std::uint32_t{1} << INDEX_BITS) - 1;
constexpr std::size_t FIRST_SLOTS = 1024;

bool point_less(const float* a, const float* b) {
  for (int i = 0; i < 3; ++i) {
    if (a[i] != b[i]) return a[i] < b[i];
  }
  return false;
}

std::uint64_t mix(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  return h;
}

std::uint64_t hash_of(const float* v) {
  std::uint64_t words[3];
  std::memcpy(words, v, sizeof words);
  return mix(words[0] ^ mix(words[1] ^ mix(words[2] + 0x9e3779b97f4a7c15ull)));
}

// The hash's upper 32 bits mapped onto [0, slots) by a multiplication
// (the table's size is no power of two); their top bits are the slot's
// tag.
std::size_t home_of(std::uint32_t high, std::size_t slots) {
  return static_cast<std::size_t>((std::uint64_t{high} * slots) >> 32);
}
std::uint32_t tag_of(std::uint32_t high) { return high >> INDEX_BITS; }

}  // namespace

bool EdgeSet::insert(const float (&edge)[6]) {
  // The canonical form: -0 as 0, the smaller end point first.
  Key k;
  for (int i = 0; i < 6; ++i) k.v[i] = edge[i] == 0 ? 0.0f : edge[i];
  if (point_less(k.v + 3, k.v)) {
    for (int i = 0; i < 3; ++i) std::swap(k.v[i], k.v[i + 3]);
  }
  if ((count_ + 1) * 5 > slots_.size() * 4) grow();
  const std::uint32_t high = static_cast<std::uint32_t>(hash_of(k.v) >> 32);
  const std::uint32_t tag = tag_of(high);
  const std::size_t size = slots_.size();
  for (std::size_t i = home_of(high, size);; i = i + 1 == size ? 0 : i + 1) {
    const std::uint32_t slot = slots_[i];
    if (slot == 0) {
      if (count_ % BLOCK == 0) blocks_.emplace_back(new Key[BLOCK]);
      blocks_.back()[count_ % BLOCK] = k;
      ++count_;
      slots_[i] = tag << INDEX_BITS | static_cast<std::uint32_t>(count_);
      return true;
    }
    if ((slot >> INDEX_BITS) == tag &&
        std::memcmp(key((slot & INDEX_MASK) - 1).v, k.v, sizeof k.v) == 0) {
      return false;
    }
  }
}

void EdgeSet::grow() {
  std::vector<std::uint32_t> old;
  old.swap(slots_);
  slots_.assign(old.empty() ? FIRST_SLOTS : old.size() + old.size() / 2, 0);
  const std::size_t size = slots_.size();
  for (const std::uint32_t slot : old) {
    if (slot == 0) continue;
    // The home slot again, from the stored edge's hash.
    const Key& k = key((slot & INDEX_MASK) - 1);
    const std::uint32_t high = static_cast<std::uint32_t>(hash_of(k.v) >> 32);
    std::size_t i = home_of(high, size);
    while (slots_[i] != 0) i = i + 1 == size ? 0 : i + 1;
    slots_[i] = slot;
  }
}

}  // namespace wv
