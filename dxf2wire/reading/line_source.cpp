// The slow path of the line reader: refilling the buffer (the tail of the
// old contents moved to its front), the last line without a line end, and
// lines longer than the buffer.
#include "dxf2wire/reading/line_source.h"

#include <cerrno>
#include <cstring>

namespace wv {

LineSource::LineSource(std::FILE* file, std::size_t buffer_size)
    : file_(file),
      buffer_size_(buffer_size > 0 ? buffer_size : 1),
      buffer_(new char[buffer_size_ + 1 + sizeof(std::uint64_t)]()) {
  buffer_[0] = '\n';
}

bool LineSource::fill() {
  if (at_eof_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (end_ == buffer_size_) return false;
  const std::size_t got =
      std::fread(buffer_.get() + end_, 1, buffer_size_ - end_, file_);
  end_ += got;
  buffer_[end_] = '\n';
  if (got == 0) {
    at_eof_ = true;
    if (std::ferror(file_)) {
      failed_ = true;
      read_errno_ = errno;
    }
    return false;
  }
  return true;
}

bool LineSource::next_slow(std::string_view& line) {
  for (;;) {
    const char* start = buffer_.get() + begin_;
    const void* found = std::memchr(start, '\n', end_ - begin_);
    if (found != nullptr) {
      const char* newline = static_cast<const char*>(found);
      std::size_t length = static_cast<std::size_t>(newline - start);
      begin_ += length + 1;
      if (skipping_) {  // the end of an overlong line already returned
        skipping_ = false;
        continue;
      }
      if (length > 0 && start[length - 1] == '\r') --length;
      line = std::string_view(start, length);
      ++line_number_;
      return true;
    }
    if (fill()) continue;
    if (begin_ == end_) return false;
    // No line end: the last line of the file, or a line longer than the
    // buffer, which is cut and its rest skipped. fill() has moved the line
    // to the front of the buffer even when it read nothing more.
    start = buffer_.get() + begin_;
    std::size_t length = end_ - begin_;
    const bool overlong = !at_eof_;
    begin_ = end_;
    if (skipping_) {
      if (overlong) continue;
      skipping_ = false;
      return false;
    }
    skipping_ = overlong;
    if (!overlong && length > 0 && start[length - 1] == '\r') --length;
    line = std::string_view(start, length);
    ++line_number_;
    if (overlong) cut_line_ = line_number_;
    return true;
  }
}

}  // namespace wv
