// The handlers of the trapped keys (f･1 … f10, the cursor keys, STOP). They
// live in the subsystems and the shell above this layer, so the shell
// fills this table in once at start-up and setup_screen installs it.
#pragma once

#include <array>

namespace wv {

struct App;
using TrapHandler = void (*)(App&);

// Trap numbers as the service layer counts them: 1..10 function keys,
// 11..14 cursor keys, 30 STOP.
constexpr int TRAP_COUNT = 31;

struct TrapTable {
  std::array<TrapHandler, TRAP_COUNT> handler{};
};

}  // namespace wv
