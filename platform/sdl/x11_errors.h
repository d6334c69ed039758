// Errors of the X server that are no fault of the program.
#pragma once

namespace wv {

// For the X11 window: a late reply that a message to a window already
// closed did not arrive is taken silently, other X errors go on to the
// handler there was before (Xlib's, which ends the program). Called before
// SDL opens its display connections: SDL puts back the handler it found
// when it closes them. Nothing else happens without an X11 window.
void pass_over_late_window_messages();

}  // namespace wv
