/*
 * Turns one SDL key press or text input into at most one key event, keeping no state of its own:
 * kana mode comes from the caller. translate_key_down goes from trapped keys to keys with a fixed
 * code, then to kana or letters, and the first match wins. What it turns down outside kana mode,
 * such as digits and symbols, is left to translate_text, which in turn refuses letters and blanks.
 * A change to what one of the two accepts must be matched in the other, or a key gives two events
 * or none.
 */
#include "platform/sdl/key_map.h"

#include "platform/machine/kana_layout.h"

namespace wv {
namespace {

// The character a US keyboard carries at this key position, or 0.
char us_key_at(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
    return static_cast<char>('a' + (s - SDL_SCANCODE_A));
  // SDL numbers 0 after 9, where this offset would give ':', so 0 has its own case below.
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
    return static_cast<char>('1' + (s - SDL_SCANCODE_1));
  switch (s) {
    case SDL_SCANCODE_0:
      return '0';
    case SDL_SCANCODE_MINUS:
      return '-';
    case SDL_SCANCODE_EQUALS:
      return '=';
    case SDL_SCANCODE_INTERNATIONAL3:
      return '|';  // yen
    case SDL_SCANCODE_LEFTBRACKET:
      return '[';
    case SDL_SCANCODE_RIGHTBRACKET:
      return ']';
    case SDL_SCANCODE_SEMICOLON:
      return ';';
    case SDL_SCANCODE_APOSTROPHE:
      return '\'';
    case SDL_SCANCODE_BACKSLASH:
      return '\\';
    case SDL_SCANCODE_NONUSHASH:
      return '\\';
    case SDL_SCANCODE_COMMA:
      return ',';
    case SDL_SCANCODE_PERIOD:
      return '.';
    case SDL_SCANCODE_SLASH:
      return '/';
    case SDL_SCANCODE_INTERNATIONAL1:
      return '_';  // ろ
    case SDL_SCANCODE_NONUSBACKSLASH:
      return '_';
    default:
      return 0;
  }
}

// Keypad keys keep their characters in kana mode too.
int keypad_code(SDL_Keycode k) {
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return '1' + (k - SDLK_KP_1);
  switch (k) {
    case SDLK_KP_0:
      return '0';
    case SDLK_KP_PERIOD:
      return '.';
    case SDLK_KP_PLUS:
      return '+';
    case SDLK_KP_MINUS:
      return '-';
    case SDLK_KP_MULTIPLY:
      return '*';
    case SDLK_KP_DIVIDE:
      return '/';
    default:
      return 0;
  }
}

}  // namespace

bool is_stop_key(const SDL_Keysym& key) {
  return key.sym == SDLK_PAUSE || key.sym == SDLK_END || key.sym == SDLK_STOP;
}

bool is_kana_lock_key(const SDL_Keysym& key) {
  return key.sym == SDLK_SCROLLLOCK || key.sym == SDLK_INSERT ||
         key.scancode == SDL_SCANCODE_INTERNATIONAL2 ||
         key.scancode == SDL_SCANCODE_LANG3 ||
         key.scancode == SDL_SCANCODE_LANG4;
}

std::optional<KeyEvent> translate_key_down(const SDL_KeyboardEvent& e,
                                           bool kana_mode) {
  const SDL_Keysym& key = e.keysym;
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  const bool caps = (key.mod & KMOD_CAPS) != 0;
  const bool other_modifier =
      (key.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0;

  // f･1 .. f10, also with SHIFT or CTRL; a held key does not repeat them.
  if (key.sym >= SDLK_F1 && key.sym <= SDLK_F10) {
    if (e.repeat) return std::nullopt;
    // SDLK_F1 to SDLK_F10 are consecutive, so F1 gives key number 1 and F10 gives 10.
    return trap_event(static_cast<KeyNumber>(key.sym - SDLK_F1 + 1), shift);
  }
  if (is_stop_key(key)) {
    if (e.repeat) return std::nullopt;
    return trap_event(KeyNumber::STOP, shift);
  }
  // The cursor keys repeat while held.
  switch (key.sym) {
    case SDLK_UP:
      return trap_event(KeyNumber::UP, shift);
    case SDLK_LEFT:
      return trap_event(KeyNumber::LEFT, shift);
    case SDLK_RIGHT:
      return trap_event(KeyNumber::RIGHT, shift);
    case SDLK_DOWN:
      return trap_event(KeyNumber::DOWN, shift);
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return code_event(KEY_RETURN, shift);
    case SDLK_BACKSPACE:
      return code_event(KEY_BS, shift);
    case SDLK_ESCAPE:
      return code_event(KEY_ESC, shift);
    case SDLK_SPACE:
      return code_event(KEY_SPACE, shift);
    case SDLK_TAB:
      return code_event(9, shift);
    default:
      break;
  }
  // The keys above pass with CTRL, ALT or GUI held; from here on such a press gives nothing, so
  // CTRL+A types no letter.
  if (other_modifier) return std::nullopt;
  if (kana_mode) {
    // The keypad is looked up first, by keycode, since us_key_at knows no keypad positions; a code
    // of 0 means no character in both lookups.
    if (int code = keypad_code(key.sym)) return code_event(code, shift);
    if (std::uint8_t code = kana_for_key(us_key_at(key.scancode), shift))
      return code_event(code, shift);
    return std::nullopt;
  }
  // Letters by the host layout; CAPS LOCK gives upper case without SHIFT
  // and lower case with it.
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) {
    int letter = static_cast<int>(key.sym - SDLK_a);
    // SHIFT and CAPS LOCK cancel out: with both on, B has letter 1 and gives 'a' + 1, which is
    // 'b'.
    return code_event((shift != caps ? 'A' : 'a') + letter, shift);
  }
  return std::nullopt;
}

std::optional<KeyEvent> translate_text(const char* utf8, bool kana_mode,
                                       bool shift) {
  if (kana_mode || utf8 == nullptr) return std::nullopt;
  // One ASCII character only: anything else has no code on the keyboard.
  unsigned char c = static_cast<unsigned char>(utf8[0]);
  // The terminator is tested first, so utf8[1] is read only when the string is not empty. An é
  // takes two bytes in UTF-8 and is refused here.
  if (c == 0 || utf8[1] != '\0') return std::nullopt;
  if (c <= 0x20 || c >= 0x7F) return std::nullopt;
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return std::nullopt;
  return code_event(c, shift);
}

}  // namespace wv
