// The f･7 handler: its guards, the failure of a model with nothing above 0,
// and a whole display run to ESC with the state put back afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/model_measures.h"
#include "shell/startup.h"
#include "tests/platform/fake_backend.h"
#include "tests/view/rig.h"
#include "view/third_angle.h"

namespace wv {
namespace {

// A window-like backend (the run does not end with a script) whose idle
// points, which only the wait for ESC reaches, call the test back.
class DisplayBackend : public test::FakeBackend {
 public:
  bool is_virtual() const override { return false; }
  void idle() override {
    if (on_idle) on_idle();
  }
  void present(const Graphics&, const TextScreen&) override {
    if (release_shift_on_present) shift = false;
  }
  std::function<void()> on_idle;
  bool release_shift_on_present = false;
};

struct Rig : test::RigOn<DisplayBackend> {
  Rig() : RigOn(test::RigStart::main_screen) {
    load_default_solid(app.st);
    compute_extent(app.st);
  }
};

void load_box(State& st, float a, float b, float c) {
  test::load_box(st, a, b, c);
  compute_extent(st);
}

TEST(ThirdAngleKey, DoesNothingWhenSwitchedOffDrawingOrEmpty) {
  const struct {
    const char* name;
    void (*set)(State&);
  } cases[] = {
      {"switched off", [](State& st) { st.enabled.third_angle = 0; }},
      {"drawing mode", [](State& st) { st.editor.drawing_mode = 1; }},
      {"empty model", [](State& st) { st.model.segment_count = 0; }},
  };
  for (const auto& c : cases) {
    auto rig = std::make_unique<Rig>();
    c.set(rig->app.st);
    rig->sys.screen.text_locate(23, 59);
    rig->sys.screen.text_print("keep");

    third_angle_key(rig->app);

    EXPECT_TRUE(rig->sys.tones().empty()) << c.name;
    EXPECT_EQ(rig->sys.frames(), 0) << c.name;
    EXPECT_EQ(rig->sys.screen.cell(23, 59).code, 'k') << c.name;
    EXPECT_TRUE(rig->sys.key_trap_is_on(7)) << c.name;
    EXPECT_EQ(rig->app.st.view.zoom, 1) << c.name;
  }
}

TEST(ThirdAngleKey, ModelWithNothingAboveZeroEndsThroughTheErrorRecovery) {
  // Given a model below the origin, f･3..f･6 switched off, a view of its own
  auto rig = std::make_unique<Rig>();
  State& st = rig->app.st;
  st.model = WireModel{};
  st.model.model_x[1] = -10;
  st.model.model_y[2] = -20;
  st.model.model_z[2] = -5;
  st.model.segment_count = 1;
  st.enabled.front = st.enabled.plan = st.enabled.right = st.enabled.iso = 0;
  st.view.zoom = 2.5f;
  st.view.yaw = 30;
  st.view.pitch = 10;
  st.view.axes_shown = 1;

  // When f･7 is pressed, the display ends with a division by zero
  try {
    third_angle_key(rig->app);
    FAIL() << "no run-time error";
  } catch (const RunError& error) {
    EXPECT_EQ(error.code, ERR_DIVISION_BY_ZERO);
  }

  // Then the recovery finds the switches and the view as they were
  EXPECT_EQ(st.enabled.front, 0);
  EXPECT_EQ(st.enabled.plan, 0);
  EXPECT_EQ(st.enabled.right, 0);
  EXPECT_EQ(st.enabled.iso, 0);
  EXPECT_EQ(st.view.zoom, 2.5f);
  EXPECT_EQ(st.view.yaw, 30);
  EXPECT_EQ(st.view.pitch, 10);
  EXPECT_EQ(st.view.axes_shown, 1);
  EXPECT_EQ(st.view.instant_turn, 0);
  EXPECT_EQ(st.model.model_x[1], -10);
}

// Given a model of extent 250 (pre-scaled by the display), f･4 switched
// off, axes on and an enlarged view of its own: f･7 (with SHIFT held on the
// press only, or not) and the wait for ESC, which gets 'A' first, then ESC.
void run_whole_display(bool shift, long frames) {
  auto rig = std::make_unique<Rig>();
  State& st = rig->app.st;
  load_box(st, 250, 100, 50);
  st.model.model_y[3] = 99.7f;
  st.enabled.plan = 0;
  st.view.axes_shown = 1;
  st.view.zoom = 1.21f;
  st.view.yaw = 45;
  st.view.pitch = 35;
  const auto before = std::make_unique<State>(st);
  rig->backend.shift = shift;
  rig->backend.release_shift_on_present = true;

  int idles = 0;
  bool label_shown = false, hint_shown = false, model_back = false;
  float guard_while_waiting = 0;
  rig->backend.on_idle = [&] {
    ++idles;
    if (idles == 1) {
      const TextScreen& text = rig->sys.screen;
      label_shown = text.row_text(23).find("第三角法") != std::string::npos &&
                    text.cell(23, 59).colour == 14;
      hint_shown = text.row_text(25).rfind(" ESC ", 0) == 0 &&
                   text.cell(25, 1).colour == 12;
      model_back = st.model.model_y == before->model.model_y;
      guard_while_waiting = st.enabled.plan;
      rig->backend.press(test::char_key('A'));
    } else {
      rig->backend.press(test::char_key(KEY_ESC));
    }
  };

  // When f･7 runs to its end
  third_angle_key(rig->app);

  // Then 'A' was swallowed and the display waited for ESC
  EXPECT_EQ(idles, 2);
  EXPECT_EQ(rig->sys.read_key(), -1);
  EXPECT_TRUE(label_shown);
  EXPECT_TRUE(hint_shown);
  EXPECT_TRUE(model_back);            // before the wait for ESC
  EXPECT_EQ(guard_while_waiting, 1);  // the guards come back at the end
  // and the view, the switches and the model are as before
  EXPECT_EQ(st.view.zoom, before->view.zoom);
  EXPECT_EQ(st.view.yaw, before->view.yaw);
  EXPECT_EQ(st.view.pitch, before->view.pitch);
  EXPECT_EQ(st.view.axes_shown, 1);
  EXPECT_EQ(st.enabled.front, 1);
  EXPECT_EQ(st.enabled.plan, 0);
  EXPECT_EQ(st.enabled.right, 1);
  EXPECT_EQ(st.enabled.iso, 1);
  EXPECT_EQ(st.view.instant_turn, 0);
  EXPECT_EQ(st.model.model_x, before->model.model_x);
  EXPECT_EQ(st.model.model_y, before->model.model_y);
  EXPECT_EQ(st.model.model_z, before->model.model_z);
  EXPECT_EQ(st.extent.largest, 250);
  EXPECT_TRUE(rig->sys.key_trap_is_on(7));
  EXPECT_TRUE(rig->sys.key_trap_is_on(14));
  EXPECT_EQ(rig->sys.frames(), frames);
  // Its tones open the display, close the composition and the display;
  // each frame before the composition clicks at the display's zoom 1.
  std::vector<float> heard;
  for (const auto& t : rig->sys.tones()) heard.push_back(t.frequency);
  std::vector<float> expected = {3000, 4000};
  expected.insert(expected.end(), frames - 2, 1200);
  expected.insert(expected.end(), {3000, 4000, 3000, 4000, 3000, 4000});
  EXPECT_EQ(heard, expected);
}

TEST(ThirdAngleKey, WholeDisplayPutsEverythingBackAfterEsc) {
  const struct {
    bool shift;
    long frames;
  } cases[] = {
      // One frame for the ↑ step, two per view (the jump to the isometric
      // view and the jump to the view), the composition, the restored view.
      {true, 1 + 3 * 2 + 1 + 1},
      // Animated: 9 frames from the isometric view to the front, 11 to the
      // plan, 9 to the right side.
      {false, 1 + (1 + 9) + (1 + 11) + (1 + 9) + 1 + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shift ? "SHIFT+f7" : "f7");
    run_whole_display(c.shift, c.frames);
  }
}

TEST(ThirdAngleOf, AnotherModelStandsInAndGoesBackEvenOnAnError) {
  // Given an empty model of the student's and a task below the origin,
  auto rig = std::make_unique<Rig>();
  State& st = rig->app.st;
  st.model = WireModel{};
  WireModel task;
  task.model_x[1] = -10;
  task.model_y[2] = -20;
  task.segment_count = 1;

  // when the task's drawing is asked for, the display ends with a
  // division by zero,
  try {
    third_angle_of(rig->app, task, "TASK");
    FAIL() << "no run-time error";
  } catch (const RunError& error) {
    EXPECT_EQ(error.code, ERR_DIVISION_BY_ZERO);
  }
  // then the model is the student's again and the task is the task.
  EXPECT_EQ(st.model.segment_count, 0);
  EXPECT_EQ(st.model.model_x[1], 0);
  EXPECT_EQ(task.segment_count, 1);
  EXPECT_EQ(task.model_x[1], -10);
  EXPECT_EQ(st.extent.largest, 0);
  EXPECT_EQ(st.model_name, "");
}

}  // namespace
}  // namespace wv
