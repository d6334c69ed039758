// What a first pass reports of the segment records it wrote to the work
// file (six floats each): how many, and the largest coordinate, which the
// model file's header needs.
#pragma once

#include <cstdint>

namespace wv {

struct SegmentRecords {
  std::uint64_t count = 0;
  float max_coord = 0;

  void take_coordinate(float value) {
    if (value > max_coord) max_coord = value;
  }
  // The records of a part of the file, written behind these.
  void add(const SegmentRecords& part) {
    count += part.count;
    take_coordinate(part.max_coord);
  }
};

}  // namespace wv
