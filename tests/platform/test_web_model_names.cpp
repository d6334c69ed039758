// Names of files brought into the page: which can be model names, and the
// model name of an imported DXF drawing.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "page/model_names.h"

namespace wv {
namespace {

TEST(WebModelNames, UsableNames) {
  for (const char* name : {"CUBE", "cube", "ﾓﾃﾞﾙ1", "家", "A B", "LONGNAME12"})
    EXPECT_EQ(classify_model_name(name), NameProblem::NONE) << name;
}

TEST(WebModelNames, UnusableNamesGetTheirReason) {
  const std::pair<const char*, NameProblem> cases[] = {
      {"", NameProblem::EMPTY},
      {"cube.txt", NameProblem::EXTENSION},
      {".hidden", NameProblem::EXTENSION},
      {"a/b", NameProblem::PATH_CHARACTER},
      {"a\\b", NameProblem::PATH_CHARACTER},
      {"a*", NameProblem::WILDCARD},
      {"b?", NameProblem::WILDCARD},
      {"白紙", NameProblem::BLANK_MODEL},
      {"😀", NameProblem::NOT_SHOWN},
      {"tab\there", NameProblem::CONTROL_CHARACTER},
      // The first reason in the order of the rules: a path before a dot.
      {"../x", NameProblem::PATH_CHARACTER},
  };
  for (const auto& [name, problem] : cases)
    EXPECT_EQ(classify_model_name(name), problem) << name;
}

TEST(WebModelNames, DxfNamesLoseTheirExtension) {
  EXPECT_TRUE(is_dxf_name("plane.dxf"));
  EXPECT_TRUE(is_dxf_name("PLANE.DXF"));
  EXPECT_FALSE(is_dxf_name(".dxf"));
  EXPECT_FALSE(is_dxf_name("plane.dxf.txt"));
  EXPECT_FALSE(is_dxf_name("plane"));
  EXPECT_EQ(dxf_model_name("PLANE.DXF"), "PLANE");
  EXPECT_EQ(dxf_model_name("my.plane.dxf"), "my.plane");
}

// What a Japanese input method types for a task name, and the name the
// program's save keyboard and sample files use.
TEST(WebModelNames, FullWidthKatakanaBecomesTheHalfWidthOfTheProgram) {
  const std::pair<std::string, std::string> cases[] = {
      {"カダイ1", "ｶﾀﾞｲ1"},
      {"カダイ１", "ｶﾀﾞｲ1"},       // a full-width digit
      {"パイプ", "ﾊﾟｲﾌﾟ"},         // the semi-voiced mark
      {"ヴィーナス", "ｳﾞｨｰﾅｽ"},    // ヴ and the long vowel
      {"ｶﾀﾞｲ1", "ｶﾀﾞｲ1"},          // half-width already
      {"/Q ＣＵＢＥ", "/Q CUBE"},  // full-width letters
      {"白紙", "白紙"},            // no katakana: as it is
      {"ヰ", "ヰ"},                // no half-width form: as it is
      {"a\xFF"
       "b",
       "a\xFF"
       "b"},  // a stray byte passes
  };
  for (const auto& [typed, program] : cases)
    EXPECT_EQ(half_width_katakana(typed), program) << typed;
}

}  // namespace
}  // namespace wv
