// Printing a text at a place in a colour: text_locate, text_color,
// text_print (or text_print_line), as every screen of the program does.
#pragma once

#include <string>

#include "platform/machine/text_screen.h"

namespace wv {

inline void print_at(TextScreen& screen, int row, int column, int colour,
                     const std::string& text) {
  screen.text_locate(row, column);
  screen.text_color(colour);
  screen.text_print(text);
}

inline void print_line_at(TextScreen& screen, int row, int column, int colour,
                          const std::string& text) {
  screen.text_locate(row, column);
  screen.text_color(colour);
  screen.text_print_line(text);
}

}  // namespace wv
