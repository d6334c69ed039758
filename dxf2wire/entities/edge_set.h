// The edges already written, to write each one once: an edge is its two
// end points as floats of the model file, in either order. The set keeps
// the edges in blocks of fixed size (no copy as it grows) and finds them
// through an open-addressing table of 32-bit tags and indices, so a new
// edge is usually told apart without looking at the stored ones.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace wv {

class EdgeSet {
 public:
  // True when the edge (x1, y1, z1, x2, y2, z2) was not in the set and is
  // now; -0 and 0 are the same coordinate.
  bool insert(const float (&edge)[6]);
  std::uint64_t size() const { return count_; }

 private:
  struct Key {
    float v[6];
  };
  static constexpr std::size_t BLOCK = 1 << 16;
  const Key& key(std::uint64_t index) const {
    return blocks_[index / BLOCK][index % BLOCK];
  }
  void grow();

  std::vector<std::unique_ptr<Key[]>> blocks_;
  std::vector<std::uint64_t> slots_;  // 0 free, else tag << 32 | index + 1
  std::uint64_t count_ = 0;
};

}  // namespace wv
