#include "texts/texts.h"

#include <array>

namespace wv {
namespace {

constexpr std::size_t ID_COUNT = static_cast<std::size_t>(TextId::COUNT);

// Every entry by its id, filled once from the tables.
const std::array<const TextEntry*, ID_COUNT>& entries_by_id() {
  static const std::array<const TextEntry*, ID_COUNT> index = [] {
    std::array<const TextEntry*, ID_COUNT> by_id{};
    for (const TextTable& table : text_tables())
      for (const TextEntry& entry : table.entries)
        by_id[static_cast<std::size_t>(entry.id)] = &entry;
    return by_id;
  }();
  return index;
}

}  // namespace

std::span<const TextTable> text_tables() {
  static const TextTable tables[] = {
      {"main_screen", main_screen_texts()},
      {"view", view_texts()},
      {"legend", legend_texts()},
      {"file_screen", file_screen_texts()},
      {"error", error_texts()},
      {"exercise", exercise_texts()},
      {"sheet_key", sheet_key_texts()},
      {"drawing", drawing_texts(), false},
      {"page", page_texts(), false},
      {"class", class_texts()},
  };
  return tables;
}

const char* text_for(TextId id, Lang lang) {
  const std::size_t i = static_cast<std::size_t>(id);
  const TextEntry* entry = i < ID_COUNT ? entries_by_id()[i] : nullptr;
  // An id without an entry is a fault the table test catches; shown as
  // nothing rather than crashing.
  if (!entry) return "";
  return lang == Lang::EN ? entry->en : entry->ja;
}

std::string fill_in(
    const std::string& pattern,
    std::initializer_list<std::pair<const char*, std::string>> values) {
  std::string out;
  std::size_t pos = 0;
  while (pos < pattern.size()) {
    bool replaced = false;
    if (pattern[pos] == '{') {
      for (const auto& [key, value] : values) {
        const std::string token = std::string("{") + key + "}";
        if (pattern.compare(pos, token.size(), token) == 0) {
          out += value;
          pos += token.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += pattern[pos++];
  }
  return out;
}

const char* lang_code(Lang lang) { return lang == Lang::EN ? "en" : "ja"; }

bool parse_lang(const std::string& code, Lang& lang) {
  if (code == "ja") {
    lang = Lang::JA;
    return true;
  }
  if (code == "en") {
    lang = Lang::EN;
    return true;
  }
  return false;
}

}  // namespace wv
