// The text of a run of cells of the text plane, in UTF-8.
#pragma once

#include <string>

#include "platform/machine/sjis.h"
#include "platform/machine/text_screen.h"

namespace wv::test {

inline std::string cells_text(const TextScreen& screen, int row, int column,
                              int cells) {
  std::string sjis;
  for (int c = column; c < column + cells && c <= TEXT_COLUMNS; ++c) {
    const TextCell& cell = screen.cell(row, c);
    if (cell.part == 2) continue;
    if (cell.part == 1) sjis += static_cast<char>(cell.code >> 8);
    sjis += static_cast<char>(cell.code & 0xFF);
  }
  return sjis_to_utf8(sjis);
}

}  // namespace wv::test
