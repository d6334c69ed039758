// The host's listener of exercise mode: told of every K (at every check
// level, /K 0 too) and of H, h and ｸ, in exercise mode only (that H
// changes nothing without one: tests/e2e/test_exercise.py).
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "core/state.h"
#include "shell/main_loop.h"
#include "tests/support/rig.h"

namespace wv {
namespace {

constexpr int KATAKANA_KU = 184;  // ｸ, what H gives in kana mode
constexpr int KATAKANA_NO = 201;  // ﾉ, what K gives in kana mode

struct Rig : test::Rig {
  std::vector<ExerciseReport> told;

  explicit Rig(bool exercise, float level = 3) {
    if (exercise) app.st.exercise.task_name = "TASK";
    app.st.exercise.check_level = level;
    app.exercise_listener = [this](App&, ExerciseReport r) {
      told.push_back(r);
    };
  }
  // The key as the main loop hands it on; K's result waits for any key.
  void key(int code) {
    backend.press(test::char_key(' '));
    app.st.key.code = code;
    dispatch_key(app);
  }
};

TEST(ExerciseListener, ToldOfEveryCheckAndHandInKey) {
  for (float level : {0.0f, 1.0f, 2.0f, 3.0f}) {
    Rig rig(true, level);
    for (int code : std::initializer_list<int>{'K', 'k', KATAKANA_NO, 'H', 'h',
                                               KATAKANA_KU})
      rig.key(code);
    using R = ExerciseReport;
    EXPECT_EQ(rig.told, (std::vector<R>{R::check, R::check, R::check,
                                        R::hand_in, R::hand_in, R::hand_in}))
        << "level " << level;
  }
}

TEST(ExerciseListener, NotToldOutsideExerciseModeOrOfOtherKeys) {
  Rig rig(false);
  for (int code : std::initializer_list<int>{'K', 'H', KATAKANA_KU, 'G', 'J'})
    rig.key(code);
  EXPECT_TRUE(rig.told.empty());
  Rig exercise(true);
  for (int code : {'G', 'J', 'L', 'Q'}) exercise.key(code);
  EXPECT_TRUE(exercise.told.empty());
}

}  // namespace
}  // namespace wv
