#include "page/model_names.h"

#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/machine/sjis.h"
#include "platform/services/disk.h"

namespace wv {
namespace {

constexpr const char* DXF_EXTENSION = ".dxf";
// The name the blank model has in the load list.
constexpr const char* BLANK_MODEL_NAME = "白紙";

// Full-width katakana from U+30A1 (ァ) to U+30F4 (ヴ) in their half-width
// forms, "" where there is none (ヮ ヰ ヱ).
constexpr std::string_view HALF_WIDTH[] = {
    "ｧ",  "ｱ",  "ｨ",  "ｲ",  "ｩ",  "ｳ",  "ｪ",  "ｴ",  "ｫ",  "ｵ",  "ｶ", "ｶﾞ",
    "ｷ",  "ｷﾞ", "ｸ",  "ｸﾞ", "ｹ",  "ｹﾞ", "ｺ",  "ｺﾞ", "ｻ",  "ｻﾞ", "ｼ", "ｼﾞ",
    "ｽ",  "ｽﾞ", "ｾ",  "ｾﾞ", "ｿ",  "ｿﾞ", "ﾀ",  "ﾀﾞ", "ﾁ",  "ﾁﾞ", "ｯ", "ﾂ",
    "ﾂﾞ", "ﾃ",  "ﾃﾞ", "ﾄ",  "ﾄﾞ", "ﾅ",  "ﾆ",  "ﾇ",  "ﾈ",  "ﾉ",  "ﾊ", "ﾊﾞ",
    "ﾊﾟ", "ﾋ",  "ﾋﾞ", "ﾋﾟ", "ﾌ",  "ﾌﾞ", "ﾌﾟ", "ﾍ",  "ﾍﾞ", "ﾍﾟ", "ﾎ", "ﾎﾞ",
    "ﾎﾟ", "ﾏ",  "ﾐ",  "ﾑ",  "ﾒ",  "ﾓ",  "ｬ",  "ﾔ",  "ｭ",  "ﾕ",  "ｮ", "ﾖ",
    "ﾗ",  "ﾘ",  "ﾙ",  "ﾚ",  "ﾛ",  "",   "ﾜ",  "",   "",   "ｦ",  "ﾝ", "ｳﾞ",
};
constexpr char32_t FIRST_KATAKANA = 0x30A1;
constexpr char32_t LAST_KATAKANA = 0x30F4;
constexpr char32_t PROLONGED_SOUND = 0x30FC;  // ー
constexpr char32_t MIDDLE_DOT = 0x30FB;       // ・
constexpr char32_t FIRST_FULL_WIDTH_ASCII = 0xFF01;
constexpr char32_t LAST_FULL_WIDTH_ASCII = 0xFF5E;
constexpr char32_t FULL_WIDTH_OFFSET = 0xFF01 - 0x21;

// The code point of the UTF-8 sequence at text[i] and its length; 0 and 1
// for a byte that starts none.
std::pair<char32_t, std::size_t> code_point_at(const std::string& text,
                                               std::size_t i) {
  const auto byte = [&](std::size_t k) {
    return static_cast<std::uint8_t>(text[k]);
  };
  const std::uint8_t lead = byte(i);
  if (lead < 0x80) return {lead, 1};
  const std::size_t length = lead >= 0xF0   ? 4
                             : lead >= 0xE0 ? 3
                             : lead >= 0xC0 ? 2
                                            : 0;
  if (length == 0 || i + length > text.size()) return {0, 1};
  char32_t c = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return {0, 1};
    c = c << 6 | (byte(i + k) & 0x3F);
  }
  return {c, length};
}

}  // namespace

std::string half_width_katakana(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto [c, length] = code_point_at(utf8, i);
    std::string_view half;
    if (c >= FIRST_KATAKANA && c <= LAST_KATAKANA)
      half = HALF_WIDTH[c - FIRST_KATAKANA];
    else if (c == PROLONGED_SOUND)
      half = "ｰ";
    else if (c == MIDDLE_DOT)
      half = "･";
    if (!half.empty()) {
      out += half;
    } else if (c >= FIRST_FULL_WIDTH_ASCII && c <= LAST_FULL_WIDTH_ASCII) {
      out += static_cast<char>(c - FULL_WIDTH_OFFSET);
    } else {
      out.append(utf8, i, length);
    }
    i += length;
  }
  return out;
}

bool is_dxf_name(const std::string& file_name) {
  const std::string extension = DXF_EXTENSION;
  return file_name.size() > extension.size() &&
         same_name(file_name.substr(file_name.size() - extension.size()),
                   extension);
}

std::string dxf_model_name(const std::string& file_name) {
  if (!is_dxf_name(file_name)) return file_name;
  return file_name.substr(0, file_name.size() - 4);
}

NameProblem classify_model_name(const std::string& name) {
  if (name.empty()) return NameProblem::EMPTY;
  if (name.find('/') != std::string::npos ||
      name.find('\\') != std::string::npos)
    return NameProblem::PATH_CHARACTER;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F) return NameProblem::CONTROL_CHARACTER;
  if (name.find('.') != std::string::npos) return NameProblem::EXTENSION;
  if (name.find('*') != std::string::npos ||
      name.find('?') != std::string::npos)
    return NameProblem::WILDCARD;
  if (same_name(name, BLANK_MODEL_NAME)) return NameProblem::BLANK_MODEL;
  if (utf8_to_sjis(name).find('?') != std::string::npos)
    return NameProblem::NOT_SHOWN;
  return NameProblem::NONE;
}

}  // namespace wv
