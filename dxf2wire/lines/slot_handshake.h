// The handshake of a block handed to a helper thread: the main thread
// fills the slot, a helper works on it and marks it done, the main thread
// takes the result and frees it; STOP ends the helper. The helper ring's
// slots (helper_ring.h) keep one each.
#pragma once

#include <condition_variable>
#include <mutex>

namespace wv {

class SlotHandshake {
 public:
  enum class State { FREE, FILLED, DONE, STOP };

  void set(State s) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      state_ = s;
    }
    changed_.notify_all();
  }
  // Waits until the state is one of the two given.
  State wait_for(State a, State b) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return state_ == a || state_ == b; });
    return state_;
  }

 private:
  State state_ = State::FREE;
  std::mutex mutex_;
  std::condition_variable changed_;
};

}  // namespace wv
