// The polled keys of the main loop: each letter key of the drawing editor
// acts the same in capitals, in small letters and as the katakana the same
// key gives in kana mode (O ﾗ 215, X ｻ 187, Y ﾝ 221, Z ﾂ 194 and ｯ 175,
// R ｽ 189: the key table of the main loop).
#include <gtest/gtest.h>

#include <initializer_list>

#include "editor/cursor_points.h"
#include "shell/main_loop.h"
#include "tests/editor/editor_rig.h"

namespace wv {
namespace {

constexpr float STEP = 20;  // the grid unit the editor starts with

void press(test::EditorRig& rig, int code) {
  rig.st.key.code = code;
  dispatch_key(rig.app);
}

void expect_point(const Point3& p, float x, float y, float z, int code) {
  EXPECT_EQ(p.x, x) << "key " << code;
  EXPECT_EQ(p.y, y) << "key " << code;
  EXPECT_EQ(p.z, z) << "key " << code;
}

TEST(DispatchKeys, TheCursorKeysInEveryForm) {
  const struct {
    std::initializer_list<int> codes;
    float x, y, z;  // where one press takes the cursor from the origin
  } cases[] = {
      {{'X', 'x', 187}, STEP, 0, 0},
      {{'Y', 'y', 221}, 0, STEP, 0},
      {{'Z', 'z', 194, 175}, 0, 0, STEP},
  };
  for (const auto& c : cases)
    for (int code : c.codes) {
      auto rig = test::make_editor();
      press(*rig, code);
      expect_point(anchor_point(rig->st), c.x, c.y, c.z, code);
    }
}

TEST(DispatchKeys, TheOriginKeyInEveryForm) {
  for (int code : std::initializer_list<int>{'O', 'o', 215}) {
    auto rig = test::make_editor();
    rig->cursor({40, 60, 80});
    press(*rig, code);
    expect_point(anchor_point(rig->st), 0, 0, 0, code);
  }
}

TEST(DispatchKeys, TheArcKeyInEveryForm) {
  for (int code : std::initializer_list<int>{'R', 'r', 189}) {
    auto rig = test::make_editor();
    press(*rig, code);
    EXPECT_EQ(rig->st.editor.arc_mode, 1) << "key " << code;
  }
}

TEST(DispatchKeys, TheKanaBesideThemDoNothing) {
  // The codes next to the editor's kana and the kana of the letter keys
  // the editor does not use (P ｾ 190, Q ﾀ 192).
  for (int code :
       {214, 216, 186, 188, 220, 222, 193, 195, 174, 176, 190, 192}) {
    auto rig = test::make_editor();
    rig->cursor({40, 60, 80});
    press(*rig, code);
    expect_point(anchor_point(rig->st), 40, 60, 80, code);
    EXPECT_EQ(rig->st.editor.arc_mode, 0) << "key " << code;
  }
}

}  // namespace
}  // namespace wv
