// Output through one large buffer handed to the file in big writes; the
// first failure is kept and reported by flush().
#pragma once

#include <cstdio>
#include <memory>
#include <string_view>

namespace wv {

class OutputBuffer {
 public:
  static constexpr std::size_t BUFFER_SIZE = 1 << 20;

  explicit OutputBuffer(std::FILE* file);
  ~OutputBuffer();
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  void append(std::string_view text) {
    if (text.size() > BUFFER_SIZE - used_) flush();
    if (text.size() > BUFFER_SIZE) {
      write(text.data(), text.size());
      return;
    }
    std::char_traits<char>::copy(buffer_.get() + used_, text.data(),
                                 text.size());
    used_ += text.size();
  }
  // Hand the buffered text to the file; false once any write failed.
  bool flush();

 private:
  void write(const char* data, std::size_t size);

  std::FILE* file_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  bool failed_ = false;
};

}  // namespace wv
