#include "core/key_guard.h"

namespace wv {

void disable_keys(App& app, int first, int last) {
  for (int k = first; k <= last; ++k) app.sys.key_trap_off(k);
}

void enable_keys(App& app, int first, int last) {
  for (int k = first; k <= last; ++k) app.sys.key_trap_on(k);
}

void flush_keyboard(App& app) { app.sys.flush_keyboard(); }

int shift_held(App& app) { return app.sys.shift_held(); }

}  // namespace wv
