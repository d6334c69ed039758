// The lines of a block of text in memory, as LineSource gives them:
// without the line feed and one carriage return before it. The threaded
// reading of the ENTITIES section reads its blocks through it.
#pragma once

#include <string_view>

#include "dxf2wire/reading/line_feeds.h"
#include "dxf2wire/reading/line_source.h"

namespace wv {

class BlockLines {
 public:
  // LineSource cuts lines that do not fit its buffer; a block stops at
  // such a line instead, and leaves the file to the sequential reader.
  static constexpr std::size_t LONGEST_LINE = LineSource::BUFFER_SIZE - 2;

  BlockLines(const char* begin, const char* end) : p_(begin), end_(end) {}
  // False at the block's end, and for a line too long to vouch for (then
  // too_long() is set).
  bool next(std::string_view& line) {
    if (p_ == end_) return false;
    const char* const found = find_line_feed(p_, end_);
    const char* const stop = found ? found : end_;
    std::size_t length = static_cast<std::size_t>(stop - p_);
    if (length > LONGEST_LINE) {
      too_long_ = true;
      return false;
    }
    if (length > 0 && p_[length - 1] == '\r') --length;
    line = std::string_view(p_, length);
    p_ = found ? stop + 1 : end_;
    return true;
  }
  bool too_long() const { return too_long_; }
  // A block's lines are never cut, and never the file's first line (0:
  // no number; the threaded pass shows no message, it gives up).
  bool last_line_cut() const { return false; }
  long line_number() const { return 0; }

 private:
  const char* p_;
  const char* end_;
  bool too_long_ = false;
};

}  // namespace wv
