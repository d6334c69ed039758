// Big writes: the file's own buffer is passed over for them.
#include "dxf2wire/lines/output_buffer.h"

namespace wv {

OutputBuffer::OutputBuffer(std::FILE* file)
    : file_(file), buffer_(new char[BUFFER_SIZE]) {}

OutputBuffer::~OutputBuffer() { flush(); }

void OutputBuffer::write(const char* data, std::size_t size) {
  if (size > 0 && std::fwrite(data, 1, size, file_) != size) failed_ = true;
}

bool OutputBuffer::flush() {
  write(buffer_.get(), used_);
  used_ = 0;
  return !failed_;
}

}  // namespace wv
