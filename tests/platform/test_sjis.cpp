// Conversion between the UTF-8 of the source and code page 932.
#include <gtest/gtest.h>

#include <string>

#include "platform/machine/sjis.h"

namespace wv {
namespace {

struct CodeCase {
  const char* utf8;
  std::string sjis;
};

class SjisCodes : public testing::TestWithParam<CodeCase> {};

TEST_P(SjisCodes, EncodeAndDecodeAgree) {
  const CodeCase& c = GetParam();
  EXPECT_EQ(utf8_to_sjis(c.utf8), c.sjis);
  EXPECT_EQ(sjis_to_utf8(c.sjis), c.utf8);
}

INSTANTIATE_TEST_SUITE_P(
    CodePage932, SjisCodes,
    testing::Values(CodeCase{"ESC 40", "ESC 40"},
                    // The full-width minus of code page 932 (plain Shift-JIS
                    // would decode 817C as U+2212).
                    CodeCase{"\uFF0D", "\x81\x7C"},
                    // Half-width katakana, including the middle dot of the key
                    // names, are single bytes.
                    CodeCase{"f\uFF651",
                             "f\xA5"
                             "1"},
                    CodeCase{"\uFF80\uFF9E\uFF90\uFF70", "\xC0\xDE\xD0\xB0"},
                    CodeCase{"拡大", "\x8A\x67\x91\xE5"},
                    CodeCase{"右側面図", "\x89\x45\x91\xA4\x96\xCA\x90\x7D"},
                    CodeCase{"\\~", "\\~"}));

TEST(Sjis, CharacterWithoutCodeBecomesQuestionMark) {
  EXPECT_EQ(utf8_to_sjis("a\u20ACb"), "a?b");  // the euro sign
  EXPECT_EQ(utf8_to_sjis("a\xFF"
                         "b"),
            "a?b");  // not UTF-8 at all
}

TEST(Sjis, BytesWithoutCharacterBecomeReplacementCharacter) {
  EXPECT_EQ(sjis_to_utf8("a\x80"
                         "b"),
            "a\uFFFDb");
  // An unassigned double-byte code is one character, not two.
  EXPECT_EQ(sjis_to_utf8("a\x85\x40"
                         "b"),
            "a\uFFFDb");
  // A lead byte at the end has no trail byte.
  EXPECT_EQ(sjis_to_utf8("a\x8A"), "a\uFFFD");
}

TEST(Sjis, LeadBytes) {
  for (int b = 0; b < 256; ++b) {
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    EXPECT_EQ(is_sjis_lead(static_cast<std::uint8_t>(b)), lead) << b;
  }
}

TEST(Sjis, CellsCountShiftJisBytes) {
  struct {
    const char* text;
    int cells;
  } cases[] = {
      {"", 0},         {"f\uFF651 拡大  ", 10},
      {" 回転中 ", 8}, {"\uFF80\uFF9E\uFF90\uFF70.dat", 8},
      {"－", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(text_cells(c.text), c.cells) << c.text;
}

}  // namespace
}  // namespace wv
