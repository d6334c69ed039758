// Lines of a text file read through one large buffer: constant memory
// whatever the file size, CR LF or LF line ends.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace wv {

class LineSource {
 public:
  static constexpr std::size_t BUFFER_SIZE = 1 << 20;

  // buffer_size: the longest line returned whole (tests take small ones).
  explicit LineSource(std::FILE* file, std::size_t buffer_size = BUFFER_SIZE);
  // The next line without its line end; the view stays valid until the
  // next call. False at the end of the file. A line longer than the buffer
  // is cut to the buffer's length. Read errors set failed().
  bool next(std::string_view& line) {
    // A line end always follows the data (a sentinel behind end_), so the
    // scan needs no bound check; it looks at eight bytes at a time (the
    // buffer has room behind the sentinel), which suits the short lines
    // of a DXF file.
    const char* start = buffer_.get() + begin_;
    const char* p = start;
    for (;;) {
      std::uint64_t word;
      std::memcpy(&word, p, sizeof word);
      const std::uint64_t x = word ^ 0x0A0A0A0A0A0A0A0Aull;
      const std::uint64_t found =
          (x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull;
      if (found != 0) {
        p += std::countr_zero(found) / 8;  // the first line end (little
        break;                             // endian; bytes behind it vary)
      }
      p += sizeof word;
    }
    const std::size_t length = static_cast<std::size_t>(p - start);
    if (begin_ + length < end_ && !skipping_) {
      begin_ += length + 1;
      ++line_number_;
      line = std::string_view(
          start, length > 0 && p[-1] == '\r' ? length - 1 : length);
      return true;
    }
    return next_slow(line);
  }
  // True when the line last returned was longer than the buffer and cut.
  bool last_line_cut() const {
    return cut_line_ != 0 && cut_line_ == line_number_;
  }
  bool failed() const { return failed_; }
  // The text read from the file and not yet returned as lines, and
  // whether the rest of an overlong line is still to be dropped.
  std::string_view unread() const {
    return {buffer_.get() + begin_, end_ - begin_};
  }
  bool skipping() const { return skipping_; }
  int read_errno() const { return read_errno_; }
  // Number of the line last returned, from 1.
  long line_number() const { return line_number_; }

 private:
  bool fill();
  bool next_slow(std::string_view& line);

  std::FILE* file_;
  std::size_t buffer_size_;
  std::unique_ptr<char[]> buffer_;  // buffer_size_ + sentinel + one word
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool at_eof_ = false;
  bool failed_ = false;
  int read_errno_ = 0;
  bool skipping_ = false;  // the rest of an overlong line is dropped
  long line_number_ = 0;
  long cut_line_ = 0;  // number of the last line that was cut, 0 = none
};

}  // namespace wv
