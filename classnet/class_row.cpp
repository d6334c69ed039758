/*
 * Runs a question-and-answer line on the bottom text row. ask_on_row edits an answer key by key,
 * show_on_row puts up a message and goes on, and tell_on_row adds a wait for a key. What is typed
 * is held in code page 932, where one byte is one character, and becomes UTF-8 for drawing and for
 * the caller. Answers and messages pass through fitted, so they end at the screen's edge.
 */
#include "classnet/class_row.h"

#include "core/key_guard.h"
#include "core/print_at.h"
#include "core/text_of.h"
#include "platform/machine/sjis.h"
#include "platform/machine/types.h"

namespace wv::net {
namespace {

constexpr int ROW = 25;
constexpr int BAR_COLOUR = 15, ESC_COLOUR = 12;
const std::string FULL_ROW(TEXT_COLUMNS, ' ');
// Characters that can be typed: the printable ASCII and the half-width
// kana of code page 932.
constexpr int FIRST_PRINTABLE = 0x20, LAST_PRINTABLE = 0x7E;
constexpr int FIRST_KANA = 0xA1, LAST_KANA = 0xDF;

bool typable(int code, RowInput input) {
  if (input != RowInput::text) return code >= '0' && code <= '9';
  return (code >= FIRST_PRINTABLE && code <= LAST_PRINTABLE) ||
         (code >= FIRST_KANA && code <= LAST_KANA);
}

int wait_for_key(App& app) {
  int code;
  while ((code = app.sys.read_key()) < 0) {
  }
  return code;
}

}  // namespace

// Measures the whole text anew for each character added, so a wide character that would cross the
// edge is left out whole. Column 6 leaves TEXT_COLUMNS - 5 cells, as the column itself counts.
std::string fitted(const std::string& text, int column) {
  const int room = TEXT_COLUMNS - column + 1;
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    // One UTF-8 character at a time.
    std::size_t n = 1;
    // Bytes of the form 10xxxxxx continue a character: C3 A9 gives n = 2.
    while (i + n < text.size() &&
           (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
      ++n;
    const std::string longer = out + text.substr(i, n);
    if (text_cells(longer) > room) break;
    out = longer;
    i += n;
  }
  return out;
}

bool ask_on_row(App& app, TextId prompt, RowInput input, std::size_t length,
                std::string& text) {
  TextScreen& screen = app.sys.screen;
  std::string typed = utf8_to_sjis(text);  // one byte per character
  const std::string prompt_text = text_of(app.st, prompt);
  const int column = 6 + text_cells(prompt_text);
  // A key pressed before the prompt is up must not count as its answer.
  flush_keyboard(app);
  while (true) {
    print_at(screen, ROW, 1, BAR_COLOUR, FULL_ROW);
    print_at(screen, ROW, 1, ESC_COLOUR,
             text_of(app.st, TextId::CLASS_ROW_ESC));
    print_at(screen, ROW, 6, BAR_COLOUR, prompt_text);
    const std::string shown = input == RowInput::secret_digits
                                  ? std::string(typed.size(), '*')
                                  : sjis_to_utf8(typed);
    // The cut is for the eye only; typed keeps what does not fit.
    print_at(screen, ROW, column, BAR_COLOUR, fitted(shown + "_", column));
    const int code = wait_for_key(app);
    // text is still the caller's old value here, as it is written only after RETURN.
    if (code == KEY_ESC) return false;
    if (code == KEY_RETURN) {
      // A PIN has all its digits.
      const bool complete = input == RowInput::secret_digits
                                ? typed.size() == length
                                : !typed.empty();
      if (complete) break;
    } else if (code == KEY_BS) {
      if (!typed.empty()) typed.pop_back();
    } else if (typable(code, input) && typed.size() < length) {
      typed += static_cast<char>(code);
    }
  }
  text = sjis_to_utf8(typed);
  print_at(screen, ROW, 1, BAR_COLOUR, FULL_ROW);
  return true;
}

void show_on_row(App& app, const std::string& message) {
  TextScreen& screen = app.sys.screen;
  print_at(screen, ROW, 1, BAR_COLOUR, FULL_ROW);
  print_at(screen, ROW, 1, BAR_COLOUR, fitted(message, 1));
  app.sys.frame_delay(1);  // on the screen before what comes next
}

void tell_on_row(App& app, const std::string& message) {
  TextScreen& screen = app.sys.screen;
  show_on_row(app, message);
  // Without this, a key pressed earlier would take the message away unread.
  flush_keyboard(app);
  wait_for_key(app);
  print_at(screen, ROW, 1, BAR_COLOUR, FULL_ROW);
}

}  // namespace wv::net
