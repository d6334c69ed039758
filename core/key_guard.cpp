#include "core/key_guard.h"

namespace wv {

void disable_keys(App& app) {
  for (int k = static_cast<int>(FIRST_GUARDED_KEY);
       k <= static_cast<int>(LAST_GUARDED_KEY); ++k)
    app.sys.key_trap_off(k);
}

void enable_keys(App& app) {
  for (int k = static_cast<int>(FIRST_GUARDED_KEY);
       k <= static_cast<int>(LAST_GUARDED_KEY); ++k)
    app.sys.key_trap_on(k);
}

void disable_stop_key(App& app) {
  app.sys.key_trap_off(static_cast<int>(KeyNumber::STOP));
}

void enable_stop_key(App& app) {
  app.sys.key_trap_on(static_cast<int>(KeyNumber::STOP));
}

void flush_keyboard(App& app) { app.sys.flush_keyboard(); }

int shift_held(App& app) { return app.sys.shift_held(); }

}  // namespace wv
