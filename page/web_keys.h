// Keys of the page: a browser key press (KeyboardEvent) to the program's
// key events, with the same mapping as the window backend — function keys,
// cursor keys and STOP become trapped key numbers, the typing keys
// character codes, and kana mode gives the PC-98 kana layout by key
// position — and the key-script step that gives a key event, for the
// page's record of delivered keys. Plain C++ (built on every host, so the
// unit tests cover it).
#pragma once

#include <optional>
#include <string>

#include "platform/machine/types.h"

namespace wv {

// A key press as the browser reports it.
struct WebKey {
  std::string code;  // the physical key: "KeyA", "Digit1", "F1", "IntlYen"
  std::string key;   // what the layout gives: "a", "A", "!", "Enter", "F1"
  bool shift = false;
  bool caps = false;  // CAPS LOCK is on
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
  bool altgraph = false;  // AltGr is held (it may also report ctrl + alt)
  bool repeat = false;    // an automatic repeat of a held key
};

// Keys that switch kana mode on and off: Scroll Lock, Insert, and the
// kana key of a Japanese keyboard.
bool is_kana_lock_key(const WebKey& key);
// Keys of the host that stand for STOP: Pause/Break, End, a Stop key.
bool is_stop_key(const WebKey& key);

// The event of a key press, or none when the key gives nothing to the
// program. Letters follow the host layout, CAPS LOCK giving upper case
// without SHIFT and lower case with it; other printable ASCII characters
// are taken as the layout gives them (also with AltGr). In kana mode the
// main block gives kana by key position and the keypad its characters.
std::optional<KeyEvent> translate_web_key(const WebKey& key, bool kana_mode);

// The key-script step that delivers the same event: "F3", "S-F10",
// "SPACE", "RET", "x", "ﾗ", "CODE 9" (for codes with no step of their own
// and for '#' and '@', which would start a comment or a frame count).
std::string script_step_name(const KeyEvent& key);

}  // namespace wv
