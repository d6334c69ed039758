// Splitting the command tail into upper-cased words.
#include <gtest/gtest.h>

#include "view/projection.h"

namespace wv {
namespace {

using Words = std::array<std::string, MAX_WORD + 1>;

TEST(SplitCommandLine, DropsBlanksAndUpperCases) {
  Words words;
  words.fill("old");
  split_command_line("  cube   /u10", words, MAX_WORD);
  EXPECT_EQ(words[0], "CUBE");
  EXPECT_EQ(words[1], "/U10");
  for (int i = 2; i <= MAX_WORD; ++i) EXPECT_EQ(words[i], "") << i;
}

TEST(SplitCommandLine, KeepsDoubleByteCharactersAndDropsWideLeadingBlanks) {
  Words words;
  split_command_line("\xE3\x80\x80 白紙 abc", words, MAX_WORD);
  EXPECT_EQ(words[0], "白紙");
  EXPECT_EQ(words[1], "ABC");
}

TEST(SplitCommandLine, ATrailingBlankGivesAnEmptyLastWord) {
  Words words;
  words.fill("old");
  split_command_line("a ", words, MAX_WORD);
  EXPECT_EQ(words[0], "A");
  EXPECT_EQ(words[1], "");
}

TEST(SplitCommandLine, TheTwentySecondWordIsDropped) {
  std::string line;
  for (int i = 1; i <= 23; ++i)
    line.append("w").append(std::to_string(i)) += ' ';
  Words words;
  split_command_line(line, words, MAX_WORD);
  EXPECT_EQ(words[0], "W1");
  EXPECT_EQ(words[MAX_WORD], "W21");
}

TEST(SplitCommandLine, MegabytesOfBlanksCountAsOne) {
  // A host command line may be as long as the system allows (about 2 MB).
  const std::string blanks(2 << 20, ' ');
  Words words;
  split_command_line(blanks + "a" + blanks + "/u5" + blanks, words, MAX_WORD);
  EXPECT_EQ(words[0], "A");
  EXPECT_EQ(words[1], "/U5");
  EXPECT_EQ(words[2], "");
}

}  // namespace
}  // namespace wv
