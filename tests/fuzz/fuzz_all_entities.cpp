// The whole --all-entities conversion on any bytes as the DXF file, with
// the placement options taken from the first byte (--z-up, --fit, a size
// for --fit and a chord count): it raises nothing but runtime_error with a
// one-line message; a success leaves a model file that wireview reads,
// whose header counts its records and agrees with the report; a failure
// leaves nothing; no work file is left behind either way.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "dxf2wire/converter.h"
#include "model/model_file.h"
#include "platform/machine/types.h"
#include "platform/services/disk.h"
#include "tests/fuzz/fuzz_support.h"

namespace wv::fuzz {
namespace {

constexpr std::size_t MAX_MESSAGE = 200;
// Chord counts tried: the default, the smallest, and a fine one.
constexpr int ARC_SEGMENTS[] = {5, 1, 2, 16};
// Sizes tried for --fit=SIZE (0: --fit without a size).
constexpr double FIT_SIZES[] = {0, 100, 1e-30, 1e30};

// The console's text of one conversion, in memory.
class Console {
 public:
  Console() : file_(::open_memstream(&data_, &size_)) {
    FUZZ_CHECK(file_ != nullptr);
  }
  ~Console() {
    if (file_ != nullptr) std::fclose(file_);
    std::free(data_);
  }
  std::FILE* file() { return file_; }
  std::string text() {
    std::fflush(file_);
    return std::string(data_, size_);
  }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* file_;
};

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)),
                     std::istreambuf_iterator<char>());
}

// Bit 0: --z-up; bit 1: --fit; bits 2-3: the size of --fit; bits 4-5:
// the chord count.
PlacementOptions placement_of(std::uint8_t byte) {
  PlacementOptions options;
  options.z_up = (byte & 1) != 0;
  options.fit = (byte & 2) != 0;
  options.fit_size = options.fit ? FIT_SIZES[(byte >> 2) & 3] : 0;
  options.arc_segments = ARC_SEGMENTS[(byte >> 4) & 3];
  return options;
}

void check_model_file(const std::string& directory,
                      const ConversionReport& report,
                      const PlacementOptions& options) {
  const std::string text = contents(directory + "/OUT");
  std::size_t lines = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      FUZZ_CHECK(i > 0 && text[i - 1] == '\r');
      ++lines;
    }
  }
  FUZZ_CHECK(lines >= 2);
  const std::string banner = std::string(BANNER_TEXT) + "\r\n";
  FUZZ_CHECK(text.size() >= banner.size() &&
             text.compare(text.size() - banner.size(), banner.size(), banner) ==
                 0);
  FUZZ_CHECK(report.segments_written == lines - 2);
  Disk disk(directory);
  WireModel model;
  try {
    read_model_file(disk, "OUT", model);
  } catch (const RunError& e) {
    std::fprintf(stderr, "the model file does not read: %s\n", e.what());
    std::abort();
  }
  const float records = static_cast<float>(lines - 2);
  FUZZ_CHECK(model.segment_count == (records < 1000 ? records : 1000.0f));
  FUZZ_CHECK(model.model_x[0] >= 0 && std::isfinite(model.model_x[0]));
  // --fit with a size brings every coordinate within [0, size] (and a
  // hair of float rounding).
  if (options.fit && options.fit_size > 0) {
    const double size = options.fit_size;
    FUZZ_CHECK(model.model_x[0] <= size * (1 + 1e-5));
    for (int i = 1; i <= static_cast<int>(model.segment_count) * 2; ++i) {
      for (const float v :
           {model.model_x[i], model.model_y[i], model.model_z[i]}) {
        FUZZ_CHECK(v >= -size * 1e-5 && v <= size * (1 + 1e-5));
      }
    }
  }
}

void convert(const std::string& directory, const PlacementOptions& placement) {
  ConvertOptions options;
  options.all_entities = true;
  options.any_version = true;
  options.quiet = true;
  options.placement = placement;
  ConversionReport report;
  options.report = &report;
  bool converted = false;
  Console console;
  try {
    convert_dxf(directory + "/in.dxf", directory + "/OUT", options,
                console.file());
    converted = true;
    // The console has whole lines of text, the report among them, and
    // the last line last.
    const std::string text = console.text();
    FUZZ_CHECK(text.find('\0') == std::string::npos);
    const std::string last = "* Finish !!!\n";
    FUZZ_CHECK(text.size() >= last.size() &&
               text.compare(text.size() - last.size(), last.size(), last) == 0);
    FUZZ_CHECK(text.find("* Report\n") != std::string::npos);
  } catch (const std::runtime_error& e) {
    const std::string message = e.what();
    FUZZ_CHECK(!message.empty() && message.size() <= MAX_MESSAGE);
    FUZZ_CHECK(message.find('\n') == std::string::npos);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "unexpected exception: %s\n", e.what());
    std::abort();
  }
  if (converted) {
    FUZZ_CHECK(scratch_listing() == "OUT\nin.dxf\n");
    check_model_file(directory, report, placement);
    std::remove((directory + "/OUT").c_str());
  }
  FUZZ_CHECK(scratch_listing() == "in.dxf\n");
}

}  // namespace
}  // namespace wv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  const std::string& directory = wv::fuzz::scratch_directory();
  wv::fuzz::write_file(directory + "/in.dxf", data + 1, size - 1);
  wv::fuzz::convert(directory, wv::fuzz::placement_of(data[0]));
  return 0;
}
