// Lines of a text file read through one large buffer: constant memory
// whatever the file size, CR LF or LF line ends.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace wv {

class LineSource {
 public:
  static constexpr std::size_t BUFFER_SIZE = 1 << 20;

  explicit LineSource(std::FILE* file);
  // The next line without its line end; the view stays valid until the
  // next call. False at the end of the file. A line longer than the buffer
  // is cut to the buffer's length. Read errors set failed().
  bool next(std::string_view& line);
  bool failed() const { return failed_; }
  int read_errno() const { return read_errno_; }
  // Number of the line last returned, from 1.
  long line_number() const { return line_number_; }

 private:
  bool fill();

  std::FILE* file_;
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool at_eof_ = false;
  bool failed_ = false;
  int read_errno_ = 0;
  bool skipping_ = false;  // the rest of an overlong line is dropped
  long line_number_ = 0;
};

}  // namespace wv
