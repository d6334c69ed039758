#include "platform/services/script_runner.h"

namespace wv {

ScriptStep ScriptRunner::release() {
  const ScriptStep step = script_.steps[next_++];
  frames_since_release_ = 0;
  shift_ = step.kind == ScriptStep::Kind::KEY && !step.keys.empty() &&
           step.keys.front().shift;
  return step;
}

}  // namespace wv
