// Every text the program shows, in Japanese and in English, one table per
// screen ({id, ja, en}); the handlers look a text up by its id and the
// language of the run. Both texts of a pair take the same cells on the
// text plane, so a place shared by several labels is always overwritten
// whole whichever language is shown.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <utility>

#include "texts/text_id.h"

namespace wv {

// The language of the program's screens, chosen at start (Japanese unless
// --lang=en or the page's choice says otherwise).
enum class Lang { JA, EN };

struct TextEntry {
  TextId id;
  const char* ja;
  const char* en;
};

// One screen's table, with the name the width test reports it under.
// The page's messages are not on the text plane: their pairs may differ in
// length.
struct TextTable {
  const char* name;
  std::span<const TextEntry> entries;
  bool on_text_plane = true;
};

// The text of id in the language (UTF-8).
const char* text_for(TextId id, Lang lang);
// All tables, for the tests that walk them.
std::span<const TextTable> text_tables();

// The text with every {key} of the pattern replaced by its value (the
// values themselves are not searched again).
std::string fill_in(
    const std::string& pattern,
    std::initializer_list<std::pair<const char*, std::string>> values);

// "ja" / "en", as the host option and the dumps spell the language.
const char* lang_code(Lang lang);
// The language of a code ("ja", "en"); false for any other word.
bool parse_lang(const std::string& code, Lang& lang);

// The tables, one per screen (texts/*_texts.cpp).
std::span<const TextEntry> main_screen_texts();
std::span<const TextEntry> view_texts();
std::span<const TextEntry> legend_texts();
std::span<const TextEntry> file_screen_texts();
std::span<const TextEntry> error_texts();
std::span<const TextEntry> exercise_texts();
std::span<const TextEntry> sheet_key_texts();
std::span<const TextEntry> drawing_texts();
std::span<const TextEntry> page_texts();
std::span<const TextEntry> class_texts();

}  // namespace wv
