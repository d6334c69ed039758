// The tune language on any text, played on the headless backend: every
// note has a finite positive pitch and length, and the clock moves by no
// more than the longest note (a whole note, double-dotted, at the slowest
// tempo) for each character of the tune.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/headless/headless_backend.h"
#include "platform/services/platform.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// A whole note at tempo 32 lasts 7.5 s; dots add less than as much again.
constexpr double LONGEST_NOTE_S = 15;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace wv;
  const std::string tune(reinterpret_cast<const char*>(data), size);
  HeadlessBackend backend;
  Platform sys(backend, {});
  // Twice: the tempo, octave, length and mode carry over to the next tune.
  sys.play_tune(tune);
  sys.play_tune(tune);
  for (const ToneRecord& tone : sys.tones()) {
    FUZZ_CHECK(std::isfinite(tone.frequency) && tone.frequency > 0);
    FUZZ_CHECK(std::isfinite(tone.ticks) && tone.ticks > 0);
  }
  const double elapsed = backend.now_s();
  FUZZ_CHECK(std::isfinite(elapsed) && elapsed >= 0);
  FUZZ_CHECK(elapsed <= 2 * LONGEST_NOTE_S * static_cast<double>(size));
  return 0;
}
