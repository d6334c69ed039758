// Host keys to the program's key events: function keys, cursor keys and
// STOP become trapped key numbers, the typing keys character codes (with
// kana mode giving the PC-98 kana layout).
//
// Letters, SPACE, RETURN, BS, ESC and TAB come from key presses (SDL
// keycodes, so the host's layout decides the letter), the other printable
// ASCII characters from text input (so the host's layout decides the
// symbol); text input for letters and blanks is ignored, so no key gives
// two events. In kana mode the main block gives kana by key position and
// text input is ignored altogether.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/machine/types.h"

namespace wv {

// Keys of the host that stand for the PC-98's STOP key: Pause/Break, and
// End for keyboards without it (most laptops); also a keyboard's Stop key.
bool is_stop_key(const SDL_Keysym& key);
// Keys that switch kana mode on and off: Scroll Lock, Insert, and the
// kana key of a Japanese keyboard.
bool is_kana_lock_key(const SDL_Keysym& key);

// The event of a key press (repeat: it is an automatic repeat), or none
// when the key gives nothing to the program.
std::optional<KeyEvent> translate_key_down(const SDL_KeyboardEvent& e,
                                           bool kana_mode);
// The event of a text input (UTF-8), or none.
std::optional<KeyEvent> translate_text(const char* utf8, bool kana_mode,
                                       bool shift);

}  // namespace wv
