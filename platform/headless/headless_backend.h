// The headless backend: no window, no audio device, a virtual clock that
// moves only when the program lets time pass. Used by every end-to-end test.
#pragma once

#include "platform/services/backend.h"

namespace wv {

class HeadlessBackend : public Backend {
 public:
  bool is_virtual() const override { return true; }
  double now_s() override { return clock_s_; }
  void pass_time(double seconds) override {
    if (seconds > 0) clock_s_ += seconds;
  }
  void idle() override {}
  void poll_events(std::vector<KeyEvent>&) override {}
  bool shift_down() override { return false; }
  void present(const Graphics&, const TextScreen&) override {}
  void play_note(const Note&) override {}
  double queued_sound_s() override { return 0; }

 private:
  double clock_s_ = 0;
};

}  // namespace wv
