// The page's key bar follows the menu on the text plane: a function key's
// button is usable while the key's label is shown at its place. Plain C++
// (built on every host, so the unit tests cover it).
#pragma once

#include "platform/text_screen.h"

namespace wv {

// Bit n (1..10) is set when the label of f･n is on the text plane: all its
// cells hold the label's characters, in a colour that shows them.
unsigned shown_function_keys(const TextScreen& text);

}  // namespace wv
