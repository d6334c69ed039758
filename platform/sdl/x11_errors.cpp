#include "platform/sdl/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace wv {

namespace {

XErrorHandler earlier_handler = nullptr;

// SDL wakes its own wait for events with a message to the window, sent on a
// second connection to the server. Sent as the window closes, it can reach
// the server after the window is gone (the two connections are not kept in
// order), and Xlib's handler would end a program that closed normally with
// status 1.
int on_x_error(Display* display, XErrorEvent* error) {
  if (error->request_code == X_SendEvent && error->error_code == BadWindow)
    return 0;
  return earlier_handler ? earlier_handler(display, error) : 0;
}

}  // namespace

void pass_over_late_window_messages() {
  if (earlier_handler != nullptr) return;
  earlier_handler = XSetErrorHandler(on_x_error);
}

}  // namespace wv
