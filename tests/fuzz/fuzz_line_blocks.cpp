// The threaded LINE reader against the sequential one, on inputs large
// enough to cross the threaded reader's block boundaries: the fuzzed bytes
// stand behind an ENTITIES header and LINE entities that end near a block
// boundary (the first two bytes choose how near). Whenever the threaded
// reader vouches for the section, the sequential reader reads it too, to
// the same records and the same largest coordinate; it never reads past
// what it is given or leaves its threads running.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dxf2wire/lines/line_entities_pass.h"
#include "dxf2wire/lines/output_buffer.h"
#include "dxf2wire/reading/dxf_reader.h"
#include "dxf2wire/reading/line_source.h"
#include "tests/fuzz/fuzz_support.h"

namespace wv::fuzz {
namespace {

constexpr std::size_t BLOCK = 1 << 20;  // the threaded reader's block size
constexpr std::size_t MAX_SHIFT = 1 << 14;
const std::string HEADER = "  0\nSECTION\n  2\nENTITIES\n";
const std::string FILLER_LINE =
    "  0\nLINE\n  8\n0\n 10\n1.5\n 20\n2.5\n 30\n0\n 11\n3\n 21\n-4\n 31\n7\n";

struct Records {
  std::vector<char> bytes;  // six floats per LINE
  std::uint64_t count = 0;
  float max_coord = 0;
};

std::FILE* open_bytes(const std::string& text) {
  std::FILE* file =
      ::fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
  FUZZ_CHECK(file != nullptr);
  return file;
}

// Text written through an OutputBuffer, collected in memory.
class Sink {
 public:
  Sink() : file_(::open_memstream(&data_, &size_)) {
    FUZZ_CHECK(file_ != nullptr);
  }
  ~Sink() {
    if (file_ != nullptr) std::fclose(file_);
    std::free(data_);
  }
  std::FILE* file() { return file_; }
  std::vector<char> take() {
    std::fclose(file_);
    file_ = nullptr;
    return std::vector<char>(data_, data_ + size_);
  }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* file_;
};

bool is(const DxfReader& reader, std::string_view value) {
  return reader.group_code == 0 && reader.group_value == value;
}

// The sequential reading: the converter's first pass written out again
// from its description. False on any refusal or a file that ends early.
bool read_sequentially(const std::string& text, bool any_version,
                       Records& out) {
  std::FILE* file = open_bytes(text);
  bool ok = false;
  {
    LineSource lines(file);
    DxfReader reader(lines, any_version);
    try {
      // The header has just SECTION and ENTITIES.
      FUZZ_CHECK(reader.read_group() && is(reader, "SECTION"));
      FUZZ_CHECK(reader.read_group() && reader.group_value == "ENTITIES");
      reader.enter_entities();
      bool more = reader.read_group();
      while (more && !is(reader, "ENDSEC")) {
        if (!is(reader, "LINE")) {
          more = reader.read_group();
          continue;
        }
        float record[6] = {0, 0, 0, 0, 0, 0};
        for (;;) {
          more = reader.read_group();
          if (!more) break;
          const int code = reader.group_code;
          if (code == 10 || code == 11) {
            float* p = record + (code == 10 ? 0 : 3);
            p[0] = reader.point_x;
            p[1] = reader.point_y;
            p[2] = reader.point_z;
            for (int i = 0; i < 3; ++i) {
              if (p[i] > out.max_coord) out.max_coord = p[i];
            }
          }
          if (code == 0) break;
        }
        if (!more) break;
        const char* bytes = reinterpret_cast<const char*>(record);
        out.bytes.insert(out.bytes.end(), bytes, bytes + sizeof record);
        ++out.count;
      }
      ok = more;
    } catch (const DxfError&) {
      ok = false;
    }
  }
  std::fclose(file);
  return ok;
}

// The converter's use of the threaded reader: the header read through a
// LineSource, then the rest of its buffer and the file.
bool read_threaded(const std::string& text, bool any_version, Records& out) {
  std::FILE* file = open_bytes(text);
  bool vouched = false;
  Sink sink;
  {
    LineSource lines(file);
    DxfReader reader(lines, any_version);
    FUZZ_CHECK(reader.read_group() && reader.read_group());
    if (!lines.skipping()) {
      OutputBuffer buffer(sink.file());
      SegmentRecords result;
      vouched =
          read_line_entities(lines.unread(), file, any_version, buffer, result);
      FUZZ_CHECK(buffer.flush());
      out.count = result.count;
      out.max_coord = result.max_coord;
    }
  }
  std::fclose(file);
  out.bytes = sink.take();
  return vouched;
}

void compare(const std::string& text, bool any_version) {
  Records threaded, sequential;
  if (!read_threaded(text, any_version, threaded)) return;
  FUZZ_CHECK(read_sequentially(text, any_version, sequential));
  FUZZ_CHECK(threaded.count == sequential.count);
  FUZZ_CHECK(threaded.bytes.size() == threaded.count * 6 * sizeof(float));
  FUZZ_CHECK(threaded.bytes == sequential.bytes);
  FUZZ_CHECK(threaded.max_coord == sequential.max_coord);
}

}  // namespace
}  // namespace wv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace wv::fuzz;
  if (size < 3) return 0;
  const std::size_t shift = (data[0] | data[1] << 8) % MAX_SHIFT;
  const bool any_version = (data[2] & 1) != 0;
  std::string text = HEADER;
  // LINE entities up to a little before the first block boundary, so the
  // fuzzed bytes fall across it.
  while (text.size() + FILLER_LINE.size() + shift <= BLOCK) text += FILLER_LINE;
  text.append(reinterpret_cast<const char*>(data + 3), size - 3);
  compare(text, any_version);
  return 0;
}
