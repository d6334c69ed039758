// Plain types that cross the boundary between the logic and the service
// layer: key events, key numbers, colours and the two exceptions that carry
// run-time errors and the end of the program.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace wv {

// Key numbers of the trapped keys, as the PC-98 numbered them.
enum class KeyNumber : int {
  NONE = 0,
  F1 = 1,
  F2 = 2,
  F3 = 3,
  F4 = 4,
  F5 = 5,
  F6 = 6,
  F7 = 7,
  F8 = 8,
  F9 = 9,
  F10 = 10,
  UP = 11,
  LEFT = 12,
  RIGHT = 13,
  DOWN = 14,
  STOP = 30,
};

constexpr int MAX_TRAP = 30;

// One key press as the host delivers it: either a trapped key (trap != 0)
// or a character code for the keyboard buffer (Shift-JIS single byte).
struct KeyEvent {
  int trap = 0;           // 1..14 or 30; 0 for a character key
  std::uint8_t code = 0;  // character code when trap == 0
  bool shift = false;     // SHIFT held with this press
};

// A press of trapped key n / of the character key with this code, as the
// backends report them.
inline KeyEvent trap_event(KeyNumber n, bool shift) {
  return KeyEvent{static_cast<int>(n), 0, shift};
}
inline KeyEvent code_event(int code, bool shift) {
  return KeyEvent{0, static_cast<std::uint8_t>(code), shift};
}

// Character codes the logic acts on.
constexpr int KEY_BS = 8;
constexpr int KEY_RETURN = 13;
constexpr int KEY_ESC = 27;
constexpr int KEY_SPACE = 32;

// Colour numbers shared by text and graphics; 8..15 are reverse video (text).
enum Colour : int {
  BLACK = 0,
  BLUE = 1,
  GREEN = 2,
  CYAN = 3,
  RED = 4,
  MAGENTA = 5,
  YELLOW = 6,
  WHITE = 7,
};

// Error numbers of the run-time errors the disk services raise.
constexpr int ERR_BAD_FILE_NAME = 52;
constexpr int ERR_FILE_NOT_FOUND = 53;
constexpr int ERR_DISK_FULL = 61;
constexpr int ERR_INPUT_PAST_END = 62;
constexpr int ERR_PERMISSION_DENIED = 70;
constexpr int ERR_DISK_NOT_READY = 71;
constexpr int ERR_PATH_ACCESS = 75;
constexpr int ERR_PATH_NOT_FOUND = 76;
// The page: the browser's storage is held by another window of wireview.
constexpr int ERR_STORAGE_TAKEN = 77;
constexpr int ERR_DIVISION_BY_ZERO = 11;
constexpr int ERR_OUT_OF_MEMORY = 7;
constexpr int ERR_ILLEGAL_FUNCTION_CALL = 5;

// A run-time error: thrown where it happens, caught at the restart point.
struct RunError : std::runtime_error {
  int code;
  explicit RunError(int error_code)
      : std::runtime_error("run-time error " + std::to_string(error_code)),
        code(error_code) {}
};

// The end of the program (exit_program): caught in main.
struct ProgramExit {
  int status = 0;
};

}  // namespace wv
