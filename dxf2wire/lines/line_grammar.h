// The LINE entities of the ENTITIES section, one group at a time: the
// block grammar the sequential and the threaded reading share. A LINE
// entity runs from its code-0 group to the next one; its points 10 and 11
// (the last of each, (0, 0, 0) when it has none) make its record, and
// every other group is passed over. ENDSEC ends the section.
#pragma once

#include <algorithm>
#include <string_view>

#include "dxf2wire/lines/segment_records.h"

namespace wv {

// Sink takes each record: sink.line(const float (&record)[6]).
template <class Sink>
class LineGrammar {
 public:
  static constexpr int START_POINT = 10;
  static constexpr int END_POINT = 11;

  explicit LineGrammar(Sink& sink) : sink_(sink) {}

  // Take the group reader holds (a GroupReader); true when it is the
  // section's ENDSEC.
  template <class Reader>
  bool take(const Reader& reader) {
    const int code = reader.group_code;
    if (code == 0) {
      finish_entity();
      if (reader.group_value == "ENDSEC") return true;
      if (reader.group_value == "LINE") {
        in_line_ = true;
        std::fill(record_, record_ + 6, 0.0f);
      }
      return false;
    }
    if (in_line_ && (code == START_POINT || code == END_POINT)) {
      float* point = record_ + (code == START_POINT ? 0 : 3);
      point[0] = reader.point_x;
      point[1] = reader.point_y;
      point[2] = reader.point_z;
      for (int i = 0; i < 3; ++i) records.take_coordinate(point[i]);
    }
    return false;
  }
  // The LINE entity open ends here (a code-0 group follows).
  void finish_entity() {
    if (!in_line_) return;
    sink_.line(record_);
    ++records.count;
    in_line_ = false;
  }
  bool in_line() const { return in_line_; }

  SegmentRecords records;

 private:
  Sink& sink_;
  bool in_line_ = false;
  float record_[6] = {0, 0, 0, 0, 0, 0};
};

}  // namespace wv
