// A backend for unit tests: a virtual clock and key presses queued by the
// test, delivered at the next interruption point.
#pragma once

#include <deque>

#include "platform/headless/headless_backend.h"

namespace wv::test {

class FakeBackend : public HeadlessBackend {
 public:
  void press(KeyEvent key) { pending_.push_back(key); }
  void poll_events(std::vector<KeyEvent>& out) override {
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
  }
  bool shift_down() override { return shift; }
  bool shift = false;

 private:
  std::deque<KeyEvent> pending_;
};

inline KeyEvent trap_key(int n) {
  KeyEvent k;
  k.trap = n;
  return k;
}

inline KeyEvent char_key(int code) {
  KeyEvent k;
  k.code = static_cast<std::uint8_t>(code);
  return k;
}

}  // namespace wv::test
