// The whole conversion on any bytes as the DXF file, in a scratch
// directory: it raises nothing but runtime_error with a one-line message;
// a failure leaves no model file, a success a model file that wireview
// reads, with a count that matches its records; no work file is left
// behind either way.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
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

std::FILE* console() {
  static std::FILE* const sink = std::fopen("/dev/null", "w");
  FUZZ_CHECK(sink != nullptr);
  return sink;
}

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)),
                     std::istreambuf_iterator<char>());
}

// The model file: CR LF lines, the header's count equal to the records
// between header and banner, the banner last; wireview reads it.
void check_model_file(const std::string& directory) {
  const std::string text = contents(directory + "/OUT");
  FUZZ_CHECK(text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0);
  std::size_t lines = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      FUZZ_CHECK(i > 0 && text[i - 1] == '\r');
      ++lines;
    }
  }
  const std::string banner = std::string(BANNER_TEXT) + "\r\n";
  FUZZ_CHECK(text.size() >= banner.size() &&
             text.compare(text.size() - banner.size(), banner.size(), banner) ==
                 0);
  Disk disk(directory);
  WireModel model;
  try {
    read_model_file(disk, "OUT", model);
  } catch (const RunError& e) {
    std::fprintf(stderr, "the model file does not read: %s\n", e.what());
    std::abort();
  }
  const float records = static_cast<float>(lines - 2);
  FUZZ_CHECK(model.segment_count == std::min(records, 1000.0f));
  FUZZ_CHECK(model.model_x[0] >= 0 && std::isfinite(model.model_x[0]));
  FUZZ_CHECK(model.model_x[0] == model.model_y[0] &&
             model.model_x[0] == model.model_z[0]);
}

void convert(const std::string& directory, bool any_version) {
  ConvertOptions options;
  options.any_version = any_version;
  bool converted = false;
  try {
    convert_dxf(directory + "/in.dxf", directory + "/OUT", options, console());
    converted = true;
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
    check_model_file(directory);
    std::remove((directory + "/OUT").c_str());
  }
  FUZZ_CHECK(scratch_listing() == "in.dxf\n");
}

}  // namespace
}  // namespace wv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string& directory = wv::fuzz::scratch_directory();
  wv::fuzz::write_file(directory + "/in.dxf", data, size);
  wv::fuzz::convert(directory, false);
  wv::fuzz::convert(directory, true);
  return 0;
}
