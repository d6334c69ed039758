// A program state on a headless service layer, for the view handlers.
#pragma once

#include <memory>

#include "shell/state.h"
#include "tests/platform/fake_backend.h"

namespace wv::test {

struct Rig {
  FakeBackend backend;
  Platform sys{backend, {}};
  App app{sys};
  Rig() {
    sys.gfx.set_viewport(20, 20, 620, 380);
    for (int k = 1; k <= 14; ++k) sys.key_trap_on(k);
    sys.key_trap_on(30);
  }
};

inline std::unique_ptr<Rig> make_rig() { return std::make_unique<Rig>(); }

}  // namespace wv::test
