#include "platform/services/keyboard.h"

namespace wv {
namespace {

// The PC-98 keyboard buffer holds 16 characters; further presses are lost.
constexpr std::size_t KEY_BUFFER_SIZE = 16;

bool is_key_number(int n) { return n >= 0 && n <= MAX_TRAP; }

}  // namespace

void Keyboard::set_handler(int n, std::function<void()> handler) {
  if (is_key_number(n)) handlers_[n] = std::move(handler);
}

void Keyboard::trap_on(int n) {
  if (is_key_number(n)) trap_on_[n] = true;
}

void Keyboard::trap_off(int n) {
  if (is_key_number(n)) trap_on_[n] = false;
}

bool Keyboard::trap_is_on(int n) const {
  return is_key_number(n) && trap_on_[n];
}

void Keyboard::deliver(const KeyEvent& key) {
  if (key.trap != 0) {
    if (!trap_is_on(key.trap)) return;
    // A copy: the handler may install other handlers while it runs.
    std::function<void()> handler = handlers_[key.trap];
    if (handler) handler();
    return;
  }
  if (buffer_.size() < KEY_BUFFER_SIZE) buffer_.push_back(key.code);
}

int Keyboard::take() {
  if (buffer_.empty()) return -1;
  int code = buffer_.front();
  buffer_.pop_front();
  return code;
}

}  // namespace wv
