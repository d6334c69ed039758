// The steps of a key script in their order: which one is next, whether it
// is due (an @N step after N frames), and the SHIFT its key holds down.
// Running a step is the service layer's (Platform).
#pragma once

#include "platform/services/script.h"

namespace wv {

class ScriptRunner {
 public:
  explicit ScriptRunner(Script script) : script_(std::move(script)) {}

  bool done() const { return next_ >= script_.steps.size(); }
  // The next step; only when !done().
  const ScriptStep& next() const { return script_.steps[next_]; }
  // The next step is an @N step whose N frames have not all been shown.
  bool waits_for_frames() const {
    return next().at_frames >= 0 && frames_since_release_ < next().at_frames;
  }
  // The next step is an @N step whose frames have been shown.
  bool next_is_due() const {
    return !done() && next().at_frames >= 0 && !waits_for_frames();
  }
  // Release the next step: the frames count again from it, and a key step
  // holds SHIFT down when its first key is shifted.
  ScriptStep release();
  void frame_shown() { ++frames_since_release_; }
  // SHIFT held down by the key of the last step released.
  bool shift() const { return shift_; }

 private:
  Script script_;
  std::size_t next_ = 0;
  long frames_since_release_ = 0;
  bool shift_ = false;
};

}  // namespace wv
