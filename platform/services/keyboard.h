// The keyboard of the service layer: the traps of the numbered keys (f･1 …
// f10, the cursor keys, STOP) with their handlers, and the buffer of the
// other keys' character codes.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>

#include "platform/machine/types.h"

namespace wv {

class Keyboard {
 public:
  // The handler to run when key n (1..14, 30) is pressed while its trap is on.
  void set_handler(int n, std::function<void()> handler);
  // Presses of key n from now on run its handler / are dropped.
  void trap_on(int n);
  void trap_off(int n);
  bool trap_is_on(int n) const;
  // A key press: a trapped key runs its handler (trap on) or is dropped
  // (trap off); any other key's code goes into the buffer while it has room.
  void deliver(const KeyEvent& key);
  bool empty() const { return buffer_.empty(); }
  // The oldest code in the buffer (0..255), or -1 when it is empty.
  int take();
  void flush() { buffer_.clear(); }

 private:
  std::array<std::function<void()>, MAX_TRAP + 1> handlers_{};
  std::array<bool, MAX_TRAP + 1> trap_on_{};
  std::deque<std::uint8_t> buffer_;
};

}  // namespace wv
