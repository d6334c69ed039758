// The spellings of one name that exercise mode treats as the task's: the
// expected forms are those of Unicode's compatibility normalisation (NFKC)
// for the half-width and full-width forms, with the letters in upper case.
#include <gtest/gtest.h>

#include <memory>

#include "storage/task_name.h"

namespace wv {
namespace {

struct Spelling {
  const char* name;
  const char* folded;
};

TEST(TaskName, FoldsCaseAndKanaWidth) {
  const Spelling cases[] = {
      {"ｶﾀﾞｲ3", "カダイ3"},
      {"カダイ3", "カダイ3"},
      {"ｶﾀﾞｲ３", "カダイ3"},  // full-width digit
      {"lbracket", "LBRACKET"},
      {"ＬＢｒａｃｋｅｔ", "LBRACKET"},  // full-width letters
      {"ﾊﾟﾝ", "パン"},
      {"ﾎﾞﾙﾄ", "ボルト"},
      {"ｳﾞｨ", "ヴィ"},
      {"ﾀ\xE3\x82\x99", "ダ"},   // a combining voiced mark
      {"ｱﾞ", "ア\xE3\x82\x9B"},  // no voiced ア: the mark stays
      {"ﾞｶ",
       "\xE3\x82\x9B"
       "カ"},  // a mark with nothing before
      {"ｯｬｰ", "ッャー"},
      {"白紙", "白紙"},
      {"A\xFF"
       "b",
       "A\xFF"
       "B"},  // a stray byte stays as it is
      {"", ""},
  };
  for (const Spelling& c : cases)
    EXPECT_EQ(folded_name(c.name), c.folded) << c.name;
}

TEST(TaskName, OnlyInExerciseModeAndOnlyTheWholeName) {
  auto st = std::make_unique<State>();
  EXPECT_FALSE(is_task_name(*st, "ｶﾀﾞｲ1"));
  st->exercise.task_name = "ｶﾀﾞｲ1";
  EXPECT_TRUE(is_task_name(*st, "ｶﾀﾞｲ1"));
  EXPECT_TRUE(is_task_name(*st, "カダイ1"));
  EXPECT_TRUE(is_task_name(*st, "ｶﾀﾞｲ１"));
  EXPECT_FALSE(is_task_name(*st, "ｶﾀﾞｲ10"));
  EXPECT_FALSE(is_task_name(*st, "ｶﾀｲ1"));
  EXPECT_FALSE(is_task_name(*st, ""));
}

}  // namespace
}  // namespace wv
