// The page's key bar follows the menu on the text plane: a function key's
// button is usable while the key's label is shown at its place, in the
// language of the screens. Plain C++ (built on every host, so the unit
// tests cover it).
#pragma once

#include <array>
#include <string>

#include "platform/machine/text_screen.h"

namespace wv {

// The labels of f･1 .. f10 as the menu prints them (UTF-8, 10 cells each).
using MenuLabels = std::array<std::string, 10>;

// The Japanese labels, the program's own.
const MenuLabels& japanese_menu_labels();

// Bit n (1..10) is set when the label of f･n is on the text plane: all its
// cells hold the label's characters, in a colour that shows them.
unsigned shown_function_keys(const TextScreen& text, const MenuLabels& labels);
unsigned shown_function_keys(const TextScreen& text);

}  // namespace wv
