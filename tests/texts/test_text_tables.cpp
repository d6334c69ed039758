// The tables of the program's texts: every id has exactly one entry, and
// the English text of each pair takes the cells of the Japanese one.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/machine/sjis.h"
#include "texts/texts.h"

namespace wv {
namespace {

// Cells on the text plane: the Shift-JIS bytes, one per cell.
std::size_t cells(const char* utf8) { return utf8_to_sjis(utf8).size(); }

TEST(TextTables, EachPairTakesTheSameCells) {
  for (const TextTable& table : text_tables()) {
    if (!table.on_text_plane) continue;
    for (const TextEntry& e : table.entries)
      EXPECT_EQ(cells(e.ja), cells(e.en))
          << table.name << " #" << static_cast<int>(e.id) << ": \"" << e.ja
          << "\" / \"" << e.en << "\"";
  }
}

TEST(TextTables, EveryTextHasACodeOnTheTextPlane) {
  // A character without a Shift-JIS code would print as "?".
  for (const TextTable& table : text_tables())
    for (const TextEntry& e : table.entries)
      for (const char* text : {e.ja, e.en})
        EXPECT_EQ(sjis_to_utf8(utf8_to_sjis(text)), text)
            << table.name << ": \"" << text << "\"";
}

TEST(TextTables, EveryIdHasExactlyOneEntry) {
  std::map<int, int> seen;
  for (const TextTable& table : text_tables())
    for (const TextEntry& e : table.entries) ++seen[static_cast<int>(e.id)];
  for (int id = 0; id < static_cast<int>(TextId::COUNT); ++id)
    EXPECT_EQ(seen[id], 1) << "text id #" << id;
}

TEST(TextTables, EnglishTextsArePlainAscii) {
  // The English face is ASCII but for the function keys' own names (f･1
  // .. f･9, as on the keyboard) and the spin arrows, which are the same in
  // both languages.
  for (const TextTable& table : text_tables())
    for (const TextEntry& e : table.entries) {
      if (std::string(e.ja) == e.en || !table.on_text_plane) continue;
      std::string en = e.en;
      if (en.rfind("f･", 0) == 0)
        en.erase(1, std::string("f･").size() - 1);  // "f･1" -> "f1"
      for (unsigned char c : en)
        EXPECT_LT(c, 0x80) << table.name << ": \"" << e.en << "\"";
    }
}

TEST(TextLookUp, GivesTheTextOfTheLanguage) {
  EXPECT_STREQ(text_for(TextId::MENU_SAVE, Lang::JA), "f10 保存  ");
  EXPECT_STREQ(text_for(TextId::MENU_SAVE, Lang::EN), "f10 Save  ");
  EXPECT_STREQ(text_for(TextId::COUNT, Lang::EN), "");
}

TEST(FillIn, ReplacesEachKeyOnce) {
  EXPECT_EQ(fill_in("「{file}」は{why}", {{"file", "{why}"}, {"why", "X"}}),
            "「{why}」はX");
  EXPECT_EQ(fill_in("{a}{b}{c}", {{"a", "1"}, {"b", ""}}), "1{c}");
  EXPECT_EQ(fill_in("{", {{"a", "1"}}), "{");
}

TEST(LangCode, ReadsAndSpellsBothLanguages) {
  const struct {
    const char* code;
    bool ok;
    Lang lang;
  } cases[] = {{"ja", true, Lang::JA},
               {"en", true, Lang::EN},
               {"EN", false, Lang::JA},
               {"", false, Lang::JA},
               {"de", false, Lang::JA}};
  for (const auto& c : cases) {
    Lang lang = Lang::JA;
    EXPECT_EQ(parse_lang(c.code, lang), c.ok) << c.code;
    EXPECT_EQ(lang, c.lang) << c.code;
    if (c.ok) {
      EXPECT_STREQ(lang_code(lang), c.code);
    }
  }
}

}  // namespace
}  // namespace wv
