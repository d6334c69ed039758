// Placeholder until the main loop lands: polls keys; STOP ends the program.
#include "shell/main_loop.h"

namespace wv {

void main_loop(App& app) {
  while (true) app.sys.read_key();
}
void dispatch_key(App& app) { (void)app; }
void space_key(App& app) { (void)app; }
void esc_key(App& app) { (void)app; }
void quit_program(App& app) {
  app.sys.clear_screen();
  app.sys.exit_program(0);
}

}  // namespace wv
