#include "page/menu_keys.h"

#include <cstdint>
#include <string>

#include "platform/machine/sjis.h"

namespace wv {
namespace {

struct MenuPlace {
  int row;
  int column;
};

// The places of the function-key labels of the main view.
constexpr MenuPlace PLACES[] = {
    {3, 1},  {5, 1},  {8, 1},  {10, 1},  {12, 1},
    {3, 71}, {5, 71}, {8, 71}, {11, 71}, {13, 71},
};

bool label_shown(const TextScreen& text, const MenuPlace& place,
                 const std::string& label) {
  const std::string sjis = utf8_to_sjis(label);
  if (sjis.empty()) return false;
  int column = place.column;
  for (std::size_t i = 0; i < sjis.size(); ++column) {
    if (column > TEXT_COLUMNS) return false;
    const TextCell& cell = text.cell(place.row, column);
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

const MenuLabels& japanese_menu_labels() {
  static const MenuLabels labels = {
      "f･1 拡大  ", "f･2 縮小  ", "f･3 正面  ", "f･4 平面  ", "f･5 右側面",
      "f･6 等角図", "f･7 三角法", "f･8 作図  ", "f･9 呼出  ", "f10 保存  ",
  };
  return labels;
}

unsigned shown_function_keys(const TextScreen& text, const MenuLabels& labels) {
  unsigned keys = 0;
  for (int n = 1; n <= 10; ++n)
    if (label_shown(text, PLACES[n - 1], labels[n - 1])) keys |= 1u << n;
  return keys;
}

unsigned shown_function_keys(const TextScreen& text) {
  return shown_function_keys(text, japanese_menu_labels());
}

}  // namespace wv
