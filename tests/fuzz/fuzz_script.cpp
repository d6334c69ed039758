// The key-script parser on any text: it either refuses with a one-line
// message naming the line, or gives steps that the service layer can run
// as they are: one or two presses of a known trap or a byte, finite waits,
// plain dump names, known disk operations, frame counts within their range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/services/script.h"
#include "tests/fuzz/fuzz_support.h"

namespace wv::fuzz {
namespace {

constexpr int MAX_AT_FRAMES = 1000000000;

bool known_trap(int trap) { return (trap >= 0 && trap <= 14) || trap == 30; }

bool known_disk_operation(const std::string& op) {
  return op == "out" || op == "in" || op == "protect" || op == "unprotect" ||
         op == "full" || op == "free";
}

void check_step(const ScriptStep& step, int lines) {
  FUZZ_CHECK(step.line >= 1 && step.line <= lines);
  FUZZ_CHECK(step.at_frames >= -1 && step.at_frames <= MAX_AT_FRAMES);
  switch (step.kind) {
    case ScriptStep::Kind::KEY:
      FUZZ_CHECK(step.keys.size() == 1 || step.keys.size() == 2);
      for (const KeyEvent& key : step.keys) {
        FUZZ_CHECK(known_trap(key.trap));
        FUZZ_CHECK(key.trap == 0 || key.code == 0);
        FUZZ_CHECK(key.shift == step.keys.front().shift);
      }
      if (step.keys.size() == 2) FUZZ_CHECK(step.keys[0].trap == 0);
      break;
    case ScriptStep::Kind::WAIT:
      FUZZ_CHECK(std::isfinite(step.seconds) && step.seconds >= 0);
      break;
    case ScriptStep::Kind::DUMP:
      FUZZ_CHECK(!step.text.empty() && step.text != "." && step.text != "..");
      FUZZ_CHECK(step.text.find('/') == std::string::npos);
      FUZZ_CHECK(step.text.find(' ') == std::string::npos);
      break;
    case ScriptStep::Kind::DISK:
      FUZZ_CHECK(known_disk_operation(step.text));
      break;
  }
}

}  // namespace
}  // namespace wv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace wv;
  const std::string text(reinterpret_cast<const char*>(data), size);
  int lines = 1;
  for (char c : text) lines += c == '\n';
  Script script;
  std::string error;
  if (!parse_script(text, script, error)) {
    FUZZ_CHECK(error.rfind("line ", 0) == 0);
    FUZZ_CHECK(error.find('\n') == std::string::npos);
    return 0;
  }
  FUZZ_CHECK(error.empty());
  FUZZ_CHECK(script.steps.size() <= static_cast<std::size_t>(lines));
  for (const ScriptStep& step : script.steps) fuzz::check_step(step, lines);
  return 0;
}
