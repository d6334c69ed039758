// The edges already written, to write each one once: an edge is its two
// end points as floats of the model file, in either order. The set keeps
// the edges in blocks of fixed size (no copy as it grows) and finds them
// through an open-addressing table of 32-bit slots, each a short tag of
// the edge's hash and its index, so a new edge is usually told apart
// without looking at the stored ones. The table grows by half when it is
// four fifths full: with the 24 bytes of the edge itself, an edge costs
// from 29 to 31.5 bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace wv {

class EdgeSet {
 public:
  // The most edges the set holds (the index part of a slot).
  static constexpr std::uint64_t CAPACITY = (std::uint64_t{1} << 20) - 1;

  // True when the edge (x1, y1, z1, x2, y2, z2) was not in the set and is
  // now; -0 and 0 are the same coordinate. At most CAPACITY edges.
  bool insert(const float (&edge)[6]);
  std::uint64_t size() const { return count_; }

 private:
  struct Key {
    float v[6];
  };
  static constexpr std::size_t BLOCK = 1 << 12;  // edges per block
  const Key& key(std::uint64_t index) const {
    return blocks_[index / BLOCK][index % BLOCK];
  }
  void grow();

  std::vector<std::unique_ptr<Key[]>> blocks_;
  std::vector<std::uint32_t> slots_;  // 0 free, else tag << 20 | index + 1
  std::uint64_t count_ = 0;
};

}  // namespace wv
