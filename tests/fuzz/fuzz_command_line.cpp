// The command line on any words (one per input line): the host options
// either refuse with a message or leave the program's own words, which
// the splitter turns into at most 21 upper-cased words without blanks, and
// the switches give settings within their limits, never infinite or NaN.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/state.h"
#include "platform/headless/headless_backend.h"
#include "platform/services/platform.h"
#include "shell/host_options.h"
#include "shell/switches.h"
#include "tests/fuzz/fuzz_support.h"
#include "view/projection.h"

namespace wv::fuzz {
namespace {

std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    words.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return words;
    start = end + 1;
  }
}

bool within(float value, float low, float high) {
  return value >= low && value <= high;
}

bool is_flag(float value) { return value == 0 || value == 1; }

void check_words(const std::array<std::string, MAX_WORD + 1>& words) {
  for (const std::string& word : words) {
    FUZZ_CHECK(word.find(' ') == std::string::npos);
    for (char c : word) FUZZ_CHECK(!(c >= 'a' && c <= 'z'));
  }
}

void check_switches(const State& st) {
  FUZZ_CHECK(std::isfinite(st.view.wait_count));
  FUZZ_CHECK(within(st.editor.grid_unit, 1, 200));
  FUZZ_CHECK(within(st.editor.work_size, 1, 1000));
  FUZZ_CHECK(within(st.view.zoom, 0.1f, 10));
  for (float flag : {st.enabled.zoom_in, st.enabled.zoom_out, st.enabled.front,
                     st.enabled.plan, st.enabled.right, st.enabled.iso,
                     st.enabled.third_angle, st.enabled.drawing,
                     st.enabled.load, st.enabled.save, st.enabled.deletion,
                     st.enabled.guides, st.enabled.arcs}) {
    FUZZ_CHECK(is_flag(flag));
  }
}

void start_with(Platform& sys, const std::string& tail, float extent) {
  App app(sys);
  split_command_line(tail, app.st.cmd_words, MAX_WORD);
  check_words(app.st.cmd_words);
  apply_wait_switch(app);
  app.st.extent.largest = extent;
  apply_switches(app);
  check_switches(app.st);
}

}  // namespace
}  // namespace wv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace wv;
  static HeadlessBackend backend;
  static Platform sys(backend, {});
  const std::string text(reinterpret_cast<const char*>(data), size);
  HostOptions host;
  std::string error;
  std::string tail = text;
  if (parse_host_options(fuzz::words_of(text), host, error)) {
    FUZZ_CHECK(error.empty());
    FUZZ_CHECK(host.scale >= 1 && host.scale <= 16);
    tail = host.command_tail;
  } else {
    FUZZ_CHECK(!error.empty());
  }
  for (float extent : {0.0f, 80.0f, 1e30f}) fuzz::start_with(sys, tail, extent);
  return 0;
}
