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

// The slot an edge's probe starts at: the hash's upper 32 bits mapped
// onto [0, slots) by a multiplication (the table's size is no power of
// two).
std::size_t home_of(std::uint64_t hash, std::size_t slots) {
  return static_cast<std::size_t>(((hash >> 32) * slots) >> 32);
}
// The slot's tag, from other bits of the hash than the home's: edges
// whose probes start near each other seldom share it.
std::uint32_t tag_of(std::uint64_t hash) {
  return static_cast<std::uint32_t>(hash) >> INDEX_BITS;
}

}  // namespace

bool EdgeSet::insert(const float (&edge)[6]) {
  // The canonical form: -0 as 0, the smaller end point first.
  Key k;
  for (int i = 0; i < 6; ++i) k.v[i] = edge[i] == 0 ? 0.0f : edge[i];
  if (point_less(k.v + 3, k.v)) {
    for (int i = 0; i < 3; ++i) std::swap(k.v[i], k.v[i + 3]);
  }
  if ((count_ + 1) * 5 > slots_.size() * 4) grow();
  const std::uint64_t hash = hash_of(k.v);
  const std::uint32_t tag = tag_of(hash);
  const std::size_t size = slots_.size();
  for (std::size_t i = home_of(hash, size);; i = i + 1 == size ? 0 : i + 1) {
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
  slots_.assign(
      slots_.empty() ? FIRST_SLOTS : slots_.size() + slots_.size() / 2, 0);
  const std::size_t size = slots_.size();
  // The edges in the order they were stored, which reads them in turn.
  for (std::uint64_t index = 0; index < count_; ++index) {
    const std::uint64_t hash = hash_of(key(index).v);
    std::size_t i = home_of(hash, size);
    while (slots_[i] != 0) i = i + 1 == size ? 0 : i + 1;
    slots_[i] =
        tag_of(hash) << INDEX_BITS | static_cast<std::uint32_t>(index + 1);
  }
}

}  // namespace wv
