#include "dxf2wire/entities/edge_set.h"

#include <cstring>

namespace wv {
namespace {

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

}  // namespace

bool EdgeSet::insert(const float (&edge)[6]) {
  // The canonical form: -0 as 0, the smaller end point first.
  Key k;
  for (int i = 0; i < 6; ++i) k.v[i] = edge[i] == 0 ? 0.0f : edge[i];
  if (point_less(k.v + 3, k.v)) {
    for (int i = 0; i < 3; ++i) std::swap(k.v[i], k.v[i + 3]);
  }
  if ((count_ + 1) * 4 > slots_.size() * 3) grow();
  // The tag, the hash's upper half, also gives the home slot, so the
  // table grows without looking at the stored edges.
  const std::uint64_t tag = hash_of(k.v) >> 32;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = tag & mask;; i = (i + 1) & mask) {
    const std::uint64_t slot = slots_[i];
    if (slot == 0) {
      if (count_ % BLOCK == 0) blocks_.emplace_back(new Key[BLOCK]);
      blocks_.back()[count_ % BLOCK] = k;
      slots_[i] = tag << 32 | (count_ + 1);
      ++count_;
      return true;
    }
    if ((slot >> 32) == tag &&
        std::memcmp(key((slot & 0xffffffffull) - 1).v, k.v, sizeof k.v) == 0) {
      return false;
    }
  }
}

void EdgeSet::grow() {
  std::vector<std::uint64_t> old;
  old.swap(slots_);
  slots_.assign(old.empty() ? 1024 : old.size() * 2, 0);
  const std::size_t mask = slots_.size() - 1;
  for (const std::uint64_t slot : old) {
    if (slot == 0) continue;
    std::size_t i = (slot >> 32) & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

}  // namespace wv
