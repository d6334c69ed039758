// The DXF group reader on any bytes, read from memory, with and without
// the codes of later DXF versions and with a line buffer that cuts lines: it
// raises nothing but DxfError, whose message is one short line of printable
// characters; every group takes at least one line, codes are 16-bit, points are
// finite, text values hold no line end, and the end of the file stays the end.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>

#include "dxf2wire/reading/dxf_reader.h"
#include "dxf2wire/reading/line_source.h"
#include "tests/fuzz/fuzz_support.h"

namespace wv::fuzz {
namespace {

constexpr std::size_t MAX_MESSAGE = 160;
constexpr std::size_t LARGE_BUFFER = 1 << 16;
constexpr std::size_t SMALL_BUFFER = 24;

bool is_point_code(int code) {
  return (code >= 10 && code <= 19) || (code >= 210 && code <= 219);
}

// A message is one short line, whatever the line it quotes: no control
// characters, C1 controls in UTF-8 included.
void check_message(std::string_view message) {
  FUZZ_CHECK(!message.empty() && message.size() <= MAX_MESSAGE);
  for (std::size_t i = 0; i < message.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(message[i]);
    FUZZ_CHECK(byte >= 0x20 && byte != 0x7F);
    if (byte == 0xC2 && i + 1 < message.size()) {
      const unsigned char next = static_cast<unsigned char>(message[i + 1]);
      FUZZ_CHECK(next < 0x80 || next > 0x9F);
    }
  }
}

void read_all(const std::uint8_t* data, std::size_t size, bool any_version,
              std::size_t buffer_size) {
  // fmemopen wants a buffer of at least one byte.
  static const char EMPTY[1] = {0};
  void* buffer = size > 0 ? static_cast<void*>(const_cast<std::uint8_t*>(data))
                          : static_cast<void*>(const_cast<char*>(EMPTY));
  std::FILE* file = ::fmemopen(buffer, size > 0 ? size : 1, "rb");
  FUZZ_CHECK(file != nullptr);
  if (size == 0) std::fgetc(file);  // the one byte is not part of the input
  std::size_t line_ends = 0;
  for (std::size_t i = 0; i < size; ++i) line_ends += data[i] == '\n';
  {
    LineSource lines(file, buffer_size);
    DxfReader reader(lines, any_version);
    long groups = 0;
    try {
      while (reader.read_group()) {
        ++groups;
        FUZZ_CHECK(static_cast<std::size_t>(lines.line_number()) <=
                   line_ends + 1);
        FUZZ_CHECK(static_cast<std::size_t>(groups) <= line_ends + 1);
        FUZZ_CHECK(reader.group_code >= -32768 && reader.group_code <= 32767);
        FUZZ_CHECK(reader.group_value.find('\n') == std::string_view::npos);
        if (is_point_code(reader.group_code)) {
          FUZZ_CHECK(std::isfinite(reader.point_x));
          FUZZ_CHECK(std::isfinite(reader.point_y));
          FUZZ_CHECK(std::isfinite(reader.point_z));
        }
      }
      FUZZ_CHECK(!reader.read_group());
    } catch (const DxfError& e) {
      check_message(e.what());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "unexpected exception: %s\n", e.what());
      std::abort();
    }
    FUZZ_CHECK(!lines.failed());
  }
  std::fclose(file);
}

}  // namespace
}  // namespace wv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  // A buffer larger than any input reads as the converter's does; a small
  // one cuts lines, as megabyte lines are cut in a real file.
  wv::fuzz::read_all(data, size, false, wv::fuzz::LARGE_BUFFER);
  wv::fuzz::read_all(data, size, true, wv::fuzz::LARGE_BUFFER);
  wv::fuzz::read_all(data, size, false, wv::fuzz::SMALL_BUFFER);
  return 0;
}
