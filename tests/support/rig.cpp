#include "tests/support/rig.h"

namespace wv::test {
namespace {

// The main screen's view area on the graphics page.
constexpr int VIEWPORT_LEFT = 20, VIEWPORT_TOP = 20;
constexpr int VIEWPORT_RIGHT = 620, VIEWPORT_BOTTOM = 380;

}  // namespace

void set_up_main_screen(Platform& sys) {
  sys.gfx.set_viewport(VIEWPORT_LEFT, VIEWPORT_TOP, VIEWPORT_RIGHT,
                       VIEWPORT_BOTTOM);
  // f1..f10 and the four cursor keys, then STOP.
  for (int k = static_cast<int>(KeyNumber::F1);
       k <= static_cast<int>(KeyNumber::DOWN); ++k)
    sys.key_trap_on(k);
  sys.key_trap_on(static_cast<int>(KeyNumber::STOP));
}

}  // namespace wv::test
