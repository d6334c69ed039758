// Names of files brought into the page: which can be model names, and the
// model name of an imported DXF drawing.
#include <gtest/gtest.h>

#include "platform/web/model_names.h"

namespace wv {
namespace {

TEST(WebModelNames, UsableNames) {
  for (const char* name : {"CUBE", "cube", "ﾓﾃﾞﾙ1", "家", "A B", "LONGNAME12"})
    EXPECT_EQ(model_name_problem(name), "") << name;
}

TEST(WebModelNames, UnusableNamesGetAJapaneseReason) {
  for (const char* name : {"", "cube.txt", ".hidden", "a/b", "a*", "b?", "白紙",
                           "😀", "tab\there"}) {
    const std::string problem = model_name_problem(name);
    EXPECT_NE(problem, "") << name;
    EXPECT_NE(problem.find("。"), std::string::npos) << problem;
  }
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

}  // namespace
}  // namespace wv
