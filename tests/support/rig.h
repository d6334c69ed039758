// The one test rig: a program state on a test backend, with the readers
// the unit tests of the screens and handlers share. A test that needs more
// (a backend of its own, a model loaded, helpers of its subject) derives
// from it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/state.h"
#include "tests/platform/fake_backend.h"
#include "tests/support/screen_text.h"

namespace wv::test {

// How a rig starts: as a bare program state, or as the main screen leaves
// the service layer for its handlers (the views' viewport set, the traps
// of the function and cursor keys and of STOP on).
enum class RigStart { bare, main_screen };

// The views' viewport and the traps the main screen turns on.
void set_up_main_screen(Platform& sys);

template <typename Backend>
struct RigOn {
  Backend backend;
  Platform sys{backend, {}};
  App app{sys};
  State& st = app.st;

  explicit RigOn(RigStart start = RigStart::bare) {
    if (start == RigStart::main_screen) set_up_main_screen(sys);
  }

  // The text of `cells` cells from (row, column), in UTF-8.
  std::string text(int row, int column, int cells) const {
    return cells_text(sys.screen, row, column, cells);
  }
  int colour(int row, int column) const {
    return sys.screen.cell(row, column).colour;
  }
  // SHIFT held or released on the keyboard.
  void shift(bool held) { backend.shift = held; }
  // The tones sounded since the last call.
  std::vector<ToneRecord> new_tones() {
    std::vector<ToneRecord> out(sys.tones().begin() + seen_, sys.tones().end());
    seen_ = sys.tones().size();
    return out;
  }

 private:
  std::size_t seen_ = 0;
};

using Rig = RigOn<FakeBackend>;

}  // namespace wv::test
