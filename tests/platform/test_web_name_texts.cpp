// The page's import tells why a name cannot be a model's from the texts
// table; its Japanese reasons are those of the model name rules.
#include <gtest/gtest.h>

#include "page/model_names.h"
#include "texts/texts.h"

namespace wv {
namespace {

TEST(PageTexts, NameProblemsAreThoseOfTheModelNameRules) {
  // The page's table holds the same Japanese reasons as the name rules.
  const struct {
    const char* name;
    TextId reason;
  } cases[] = {{"", TextId::NAME_EMPTY},
               {"a/b", TextId::NAME_PATH_CHARACTER},
               {"tab\there", TextId::NAME_CONTROL_CHARACTER},
               {"cube.txt", TextId::NAME_EXTENSION},
               {"a*", TextId::NAME_WILDCARD},
               {"白紙", TextId::NAME_BLANK_MODEL},
               {"😀", TextId::NAME_NOT_SHOWN}};
  for (const auto& c : cases)
    EXPECT_EQ(model_name_problem(c.name), text_for(c.reason, Lang::JA))
        << c.name;
}

}  // namespace
}  // namespace wv
