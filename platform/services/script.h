// Key scripts: one step per line, released to the program at its idle
// points (or after a number of frames), as host-independent test input.
#pragma once

#include <string>
#include <vector>

#include "platform/machine/types.h"

namespace wv {

struct ScriptStep {
  enum class Kind { KEY, WAIT, DUMP, DISK };
  Kind kind = Kind::KEY;
  std::vector<KeyEvent>
      keys;            // KEY: the presses (a double-byte character gives two)
  double seconds = 0;  // WAIT
  std::string
      text;  // DUMP: the name; DISK: out, in, protect, unprotect, full, free
  int at_frames =
      -1;        // @N: release after N frames since the last release; -1 none
  int line = 0;  // line number in the file, for messages
};

struct Script {
  std::vector<ScriptStep> steps;
};

// Parse script text. On a step that cannot be parsed, returns false and
// sets error to "line N: TEXT: reason".
bool parse_script(const std::string& text, Script& script, std::string& error);
// Parse one step (without the @N prefix handling of the caller's line).
bool parse_step(const std::string& step_text, ScriptStep& step,
                std::string& reason);

}  // namespace wv
