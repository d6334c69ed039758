// Key traps and the keyboard buffer at the interruption points.
#include <gtest/gtest.h>

#include "fake_backend.h"
#include "platform/services/platform.h"

namespace wv {
namespace {

// A window-like backend: not scripted, so no script ends the run.
class InteractiveBackend : public test::FakeBackend {
 public:
  bool is_virtual() const override { return false; }
};

TEST(KeyboardTraps, KeyWithTrapOffIsDroppedAndNeverDeliveredLater) {
  InteractiveBackend backend;
  Platform sys(backend, {});
  int calls = 0;
  sys.set_key_handler(1, [&] { ++calls; });
  sys.key_trap_off(1);
  backend.press(test::trap_key(1));
  // This read is the interruption point at which the press is taken. With the trap off the key
  // neither runs its handler nor reaches the buffer, so the second read, made with the trap on,
  // finds nothing to run late.
  EXPECT_EQ(sys.read_key(), -1);
  sys.key_trap_on(1);
  EXPECT_EQ(sys.read_key(), -1);
  EXPECT_EQ(calls, 0);
  // A press made while the trap is on shows that the handler works, so the zero above comes from
  // the trap's state alone.
  backend.press(test::trap_key(1));
  sys.read_key();
  EXPECT_EQ(calls, 1);
}

TEST(KeyboardTraps, TrappedKeyRunsItsHandlerNotTheBuffer) {
  InteractiveBackend backend;
  Platform sys(backend, {});
  int calls = 0;
  sys.set_key_handler(11, [&] { ++calls; });
  sys.key_trap_on(11);
  backend.press(test::trap_key(11));
  backend.press(test::char_key('X'));
  // One read deals with both presses: key 11 goes to its handler and yields no character, so the
  // read goes on and returns X.
  EXPECT_EQ(sys.read_key(), 'X');
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(sys.read_key(), -1);
}

TEST(KeyboardTraps, HandlersNestAtInterruptionPointsInsideHandlers) {
  InteractiveBackend backend;
  Platform sys(backend, {});
  std::vector<int> order;
  sys.set_key_handler(30, [&] { order.push_back(30); });
  sys.set_key_handler(3, [&] {
    order.push_back(3);
    backend.press(test::trap_key(30));
    // The press of key 30 waits until this call polls for keys. Its handler then runs to its end
    // inside handler 3, which gives 3, 30, -3; without the nesting the order would be 3, -3, 30.
    sys.frame_delay(1);  // an animation frame: STOP cuts in here
    order.push_back(-3);
  });
  sys.key_trap_on(3);
  sys.key_trap_on(30);
  backend.press(test::trap_key(3));
  sys.read_key();
  EXPECT_EQ(order, (std::vector<int>{3, 30, -3}));
}

TEST(KeyboardTraps, FlushDiscardsWaitingCharacters) {
  InteractiveBackend backend;
  Platform sys(backend, {});
  backend.press(test::char_key('A'));
  backend.press(test::char_key('B'));
  EXPECT_EQ(sys.read_key(), 'A');
  // B is still unread here, so without the flush the next read would return it.
  sys.flush_keyboard();
  EXPECT_EQ(sys.read_key(), -1);
}

TEST(KeyboardTraps, WaitKeyOrTimeEndsOnAKeyAndKeepsIt) {
  InteractiveBackend backend;
  Platform sys(backend, {});
  backend.press(test::char_key('Q'));
  double before = backend.now_s();
  sys.wait_key_or_time(5);
  EXPECT_LT(backend.now_s() - before, 0.01);
  EXPECT_EQ(sys.read_key(), 'Q');
}

TEST(KeyboardTraps, WaitKeyOrTimeRunsOutItsTime) {
  InteractiveBackend backend;
  Platform sys(backend, {});
  sys.wait_key_or_time(5);
  // The clock is compared with 5 itself, not with a difference, so the test relies on the fake
  // clock starting at 0.
  EXPECT_NEAR(backend.now_s(), 5, 0.01);
}

TEST(KeyboardTraps, ShiftIsReadLive) {
  InteractiveBackend backend;
  Platform sys(backend, {});
  EXPECT_EQ(sys.shift_held(), 0);
  // No key is pressed and nothing is read between the two checks, so a value remembered from the
  // last key would still be 0.
  backend.shift = true;
  EXPECT_EQ(sys.shift_held(), 1);
}

}  // namespace
}  // namespace wv
