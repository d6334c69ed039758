// The model file reader on any bytes: it raises nothing but run-time
// errors, the count it keeps is a whole number 0..1000, every point it
// fills is finite, points past the count stay untouched, and what it read
// is written and read back unchanged.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>

#include "model/model_file.h"
#include "platform/machine/types.h"
#include "platform/services/disk.h"
#include "tests/fuzz/fuzz_support.h"

namespace wv::fuzz {
namespace {

bool read_model(Disk& disk, const std::string& name, WireModel& model) {
  try {
    read_model_file(disk, name, model);
    return true;
  } catch (const RunError&) {
    return false;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "unexpected exception: %s\n", e.what());
    std::abort();
  }
}

void check_model(const WireModel& model) {
  const float count = model.segment_count;
  FUZZ_CHECK(count >= 0 && count <= MAX_SEGMENTS);
  FUZZ_CHECK(count == std::floor(count));
  const int points = 2 * static_cast<int>(count);
  for (int p = 0; p <= MAX_POINT; ++p) {
    FUZZ_CHECK(std::isfinite(model.model_x[p]));
    FUZZ_CHECK(std::isfinite(model.model_y[p]));
    FUZZ_CHECK(std::isfinite(model.model_z[p]));
    if (p > points) {
      FUZZ_CHECK(model.model_x[p] == 0 && model.model_y[p] == 0 &&
                 model.model_z[p] == 0);
    }
  }
}

}  // namespace
}  // namespace wv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace wv;
  const std::string& directory = fuzz::scratch_directory();
  fuzz::write_file(directory + "/MODEL", data, size);
  Disk disk(directory);
  WireModel model;
  if (!fuzz::read_model(disk, "MODEL", model)) return 0;
  fuzz::check_model(model);

  write_model_file(disk, "COPY", model, "fuzz");
  WireModel again;
  FUZZ_CHECK(fuzz::read_model(disk, "COPY", again));
  FUZZ_CHECK(again.segment_count == model.segment_count);
  for (int p = 0; p <= MAX_POINT; ++p) {
    FUZZ_CHECK(again.model_x[p] == model.model_x[p]);
    FUZZ_CHECK(again.model_y[p] == model.model_y[p]);
    FUZZ_CHECK(again.model_z[p] == model.model_z[p]);
  }
  return 0;
}
