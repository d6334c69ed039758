#include "platform/web/menu_keys.h"

#include <cstdint>
#include <string>

#include "platform/sjis.h"

namespace wv {
namespace {

struct MenuLabel {
  int row;
  int column;
  const char* text;
};

// The places and texts of the function-key labels of the main view.
constexpr MenuLabel LABELS[] = {
    {3, 1, "f･1 拡大  "},   {5, 1, "f･2 縮小  "},  {8, 1, "f･3 正面  "},
    {10, 1, "f･4 平面  "},  {12, 1, "f･5 右側面"}, {3, 71, "f･6 等角図"},
    {5, 71, "f･7 三角法"},  {8, 71, "f･8 作図  "}, {11, 71, "f･9 呼出  "},
    {13, 71, "f10 保存  "},
};

bool label_shown(const TextScreen& text, const MenuLabel& label) {
  const std::string sjis = utf8_to_sjis(label.text);
  int column = label.column;
  for (std::size_t i = 0; i < sjis.size(); ++column) {
    if (column > TEXT_COLUMNS) return false;
    const TextCell& cell = text.cell(label.row, column);
    if (cell.colour == 0) return false;  // colour 0 shows no characters
    const auto byte = static_cast<std::uint8_t>(sjis[i]);
    if (is_sjis_lead(byte) && i + 1 < sjis.size()) {
      const std::uint16_t code = static_cast<std::uint16_t>(
          byte << 8 | static_cast<std::uint8_t>(sjis[i + 1]));
      if (cell.part != 1 || cell.code != code) return false;
      ++column;  // the right half
      i += 2;
    } else {
      if (cell.part != 0 || cell.code != byte) return false;
      ++i;
    }
  }
  return true;
}

}  // namespace

unsigned shown_function_keys(const TextScreen& text) {
  unsigned keys = 0;
  for (int n = 1; n <= 10; ++n)
    if (label_shown(text, LABELS[n - 1])) keys |= 1u << n;
  return keys;
}

}  // namespace wv
