// The save keyboard of the English screens: 58 different plain ASCII
// characters that a model file name may hold, and the command keys in the
// cells of the Japanese ones.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/machine/sjis.h"
#include "storage/file_rules.h"

namespace wv {
namespace {

TEST(EnglishKeyboard, LettersDigitsAndNameSignsEachOnce) {
  std::set<std::string> seen;
  for (int k = 1; k <= 58; ++k) {
    const std::string c = key_caption(k, Lang::EN);
    ASSERT_EQ(c.size(), 1u) << k;
    const unsigned char byte = static_cast<unsigned char>(c[0]);
    EXPECT_GT(byte, 0x20) << k;
    EXPECT_LT(byte, 0x7F) << k;
    // No path, wildcard or extension character; no byte that the text
    // plane shows as another character (0x5C is the yen sign there).
    EXPECT_EQ(std::string("/\\.*?:\"<>|").find(c), std::string::npos) << c;
    EXPECT_EQ(sjis_to_utf8(utf8_to_sjis(c)), c);
    EXPECT_TRUE(seen.insert(c).second) << "twice: " << c;
  }
  EXPECT_EQ(key_caption(1, Lang::EN), "A");
  EXPECT_EQ(key_caption(26, Lang::EN), "Z");
  EXPECT_EQ(key_caption(27, Lang::EN), "0");
  EXPECT_EQ(key_caption(36, Lang::EN), "9");
}

TEST(EnglishKeyboard, CommandKeysTakeTheCellsOfTheJapaneseOnes) {
  for (int k : {KEY_TAKE_BACK, KEY_ACCEPT})
    EXPECT_EQ(text_cells(key_caption(k, Lang::EN)),
              text_cells(key_caption(k, Lang::JA)));
  EXPECT_EQ(key_caption(KEY_TAKE_BACK, Lang::EN), "Back");
  EXPECT_EQ(key_caption(KEY_ACCEPT, Lang::EN), " OK ");
  EXPECT_EQ(key_caption(0, Lang::EN), "");
  EXPECT_EQ(key_caption(KEY_COUNT + 1, Lang::EN), "");
}

TEST(EnglishKeyboard, JapaneseKeyboardIsUnchangedByDefault) {
  EXPECT_EQ(key_caption(1), "ｱ");
  EXPECT_EQ(key_caption(58), "ｯ");
  EXPECT_EQ(key_caption(KEY_TAKE_BACK), "戻る");
}

}  // namespace
}  // namespace wv
