// The kana layout of the PC-98 keyboard used by the kana mode of the window
// and page backends: every kana the program acts on is reachable, and the
// layout is the JIS arrangement.
#include <gtest/gtest.h>

#include <ostream>
#include <set>

#include "platform/machine/kana_layout.h"

namespace wv {
namespace {

struct KanaCase {
  char key;
  bool shift;
  int code;
};

void PrintTo(const KanaCase& c, std::ostream* os) {
  *os << (c.shift ? "SHIFT+" : "") << c.key << " -> " << c.code;
}

class KanaLayout : public ::testing::TestWithParam<KanaCase> {};

TEST_P(KanaLayout, KeyGivesItsKana) {
  const KanaCase c = GetParam();
  EXPECT_EQ(kana_for_key(c.key, c.shift), c.code);
}

INSTANTIATE_TEST_SUITE_P(DispatchKeys, KanaLayout,
                         ::testing::Values(KanaCase{'o', false, 0xD7},   // ﾗ
                                           KanaCase{'x', false, 0xBB},   // ｻ
                                           KanaCase{'y', false, 0xDD},   // ﾝ
                                           KanaCase{'z', false, 0xC2},   // ﾂ
                                           KanaCase{'z', true, 0xAF},    // ｯ
                                           KanaCase{'r', false, 0xBD},   // ｽ
                                           KanaCase{'3', false, 0xB1},   // ｱ
                                           KanaCase{'3', true, 0xA7},    // ｧ
                                           KanaCase{'0', true, 0xA6},    // ｦ
                                           KanaCase{'[', false, 0xDE},   // ﾞ
                                           KanaCase{']', false, 0xDF},   // ﾟ
                                           KanaCase{'_', false, 0xDB},   // ﾛ
                                           KanaCase{'.', true, 0xA1}));  // ｡

TEST(KanaLayoutTable, GivesEveryHalfWidthKanaOnceWithoutShift) {
  // The 63 codes 0xA1..0xDF: the plain layer holds 45 kana, the two sound
  // marks and ｰ, each exactly once; SHIFT adds ｦ, the small kana and the
  // punctuation.
  std::set<int> plain, all;
  for (const KanaKey& k : KANA_LAYOUT) {
    EXPECT_TRUE(plain.insert(k.plain).second) << "twice: " << int(k.plain);
    all.insert(k.plain);
    all.insert(k.shifted);
  }
  for (int code : all) {
    EXPECT_GE(code, 0xA1);
    EXPECT_LE(code, 0xDF);
  }
  EXPECT_EQ(all.size(), 63u);
}

TEST(KanaLayoutTable, KeysOutsideTheLayoutGiveNothing) {
  EXPECT_EQ(kana_for_key(' ', false), 0);
  EXPECT_EQ(kana_for_key('\0', true), 0);
}

}  // namespace
}  // namespace wv
