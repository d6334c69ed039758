// The page's key bar follows the menu: a function key counts as shown only
// while its whole label is on the text plane in a visible colour.
#include <gtest/gtest.h>

#include "page/menu_keys.h"
#include "platform/machine/text_screen.h"

namespace wv {
namespace {

constexpr unsigned ALL_KEYS = 0x7FE;  // bits 1..10

void print_at(TextScreen& text, int row, int column, int colour,
              const char* s) {
  text.text_locate(row, column);
  text.text_color(colour);
  text.text_print(s);
}

void print_menu(TextScreen& text) {
  print_at(text, 3, 1, 11, "f･1 拡大  ");
  print_at(text, 5, 1, 11, "f･2 縮小  ");
  print_at(text, 8, 1, 13, "f･3 正面  ");
  print_at(text, 10, 1, 13, "f･4 平面  ");
  print_at(text, 12, 1, 13, "f･5 右側面");
  print_at(text, 3, 71, 13, "f･6 等角図");
  print_at(text, 5, 71, 13, "f･7 三角法");
  print_at(text, 8, 71, 14, "f･8 作図  ");
  print_at(text, 11, 71, 15, "f･9 呼出  ");
  print_at(text, 13, 71, 15, "f10 保存  ");
}

TEST(WebMenuKeys, EveryLabelOfTheMenuIsFound) {
  TextScreen text;
  print_menu(text);
  EXPECT_EQ(shown_function_keys(text), ALL_KEYS);
}

TEST(WebMenuKeys, ClearedScreenShowsNone) {
  TextScreen text;
  print_menu(text);
  text.clear_all();
  EXPECT_EQ(shown_function_keys(text), 0u);
}

TEST(WebMenuKeys, MissingLabelTakesItsKeyAway) {
  // Given the menu without f･9 (the /F9 switch leaves its label out)
  TextScreen text;
  print_menu(text);
  print_at(text, 11, 71, 0, "          ");
  // Then only f･9 is missing
  EXPECT_EQ(shown_function_keys(text), ALL_KEYS & ~(1u << 9));
}

TEST(WebMenuKeys, PartlyOverwrittenLabelIsNotShown) {
  TextScreen text;
  print_menu(text);
  print_at(text, 12, 9, 13, "X");  // into "右側面"
  EXPECT_EQ(shown_function_keys(text) & (1u << 5), 0u);
}

TEST(WebMenuKeys, LabelInColourZeroIsNotShown) {
  TextScreen text;
  print_menu(text);
  print_at(text, 3, 1, 0, "f･1 拡大  ");
  EXPECT_EQ(shown_function_keys(text) & (1u << 1), 0u);
}

// The English menu (--lang=en) takes the same cells; its labels as the
// screen shows them.
const MenuLabels ENGLISH_LABELS = {
    "f･1 Zoom+ ", "f･2 Zoom- ", "f･3 Front ", "f･4 Plan  ", "f･5 Right ",
    "f･6 Iso   ", "f･7 3-View", "f･8 Draw  ", "f･9 Load  ", "f10 Save  ",
};

void print_english_menu(TextScreen& text) {
  constexpr int ROWS[] = {3, 5, 8, 10, 12, 3, 5, 8, 11, 13};
  for (int n = 0; n < 10; ++n)
    print_at(text, ROWS[n], n < 5 ? 1 : 71, 13, ENGLISH_LABELS[n].c_str());
}

TEST(WebMenuKeys, KeysFollowTheLabelsOfTheScreensLanguage) {
  struct Case {
    const char* what;
    bool english_screen;
    bool english_labels;
    unsigned expected;
  };
  const Case cases[] = {
      {"Japanese screen, Japanese labels", false, false, ALL_KEYS},
      {"English screen, English labels", true, true, ALL_KEYS},
      {"English screen, Japanese labels", true, false, 0u},
      {"Japanese screen, English labels", false, true, 0u},
  };
  for (const Case& c : cases) {
    TextScreen text;
    if (c.english_screen)
      print_english_menu(text);
    else
      print_menu(text);
    const MenuLabels& labels =
        c.english_labels ? ENGLISH_LABELS : japanese_menu_labels();
    EXPECT_EQ(shown_function_keys(text, labels), c.expected) << c.what;
  }
}

TEST(WebMenuKeys, EnglishLabelMissingTakesOnlyItsKey) {
  TextScreen text;
  print_english_menu(text);
  print_at(text, 5, 71, 0, "          ");  // no f･7 (the /T switch)
  EXPECT_EQ(shown_function_keys(text, ENGLISH_LABELS), ALL_KEYS & ~(1u << 7));
}

}  // namespace
}  // namespace wv
