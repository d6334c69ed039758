// A program state on a test backend for the drawing editor: traps on, the
// viewport set, SHIFT under the test's control, and small helpers to put
// the cursor and the model where a case needs them.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "core/state.h"
#include "editor/cursor_points.h"
#include "editor/segment_list.h"
#include "tests/support/rig.h"

namespace wv::test {

// Arc mode off and the whole arc input cleared.
inline void expect_arc_input_ended(const State& st) {
  EXPECT_EQ(st.editor.arc_mode, 0);
  EXPECT_EQ(st.arc.stage, 0);
  EXPECT_EQ(st.arc.first_axis, 0);
  EXPECT_EQ(st.arc.second_axis, 0);
  EXPECT_EQ(st.arc.locked_axis, 0);
  EXPECT_EQ(st.arc.first_leg, 0);
  EXPECT_EQ(st.arc.second_leg, 0);
}

struct EditorRig : Rig {
  EditorRig() : Rig(RigStart::main_screen) {
    st.view.yaw = 0;
    st.view.pitch = 0;
    st.view.zoom = 2;
    st.editor.drawing_mode = 1;
  }

  void cursor(const Point3& p) {
    set_anchor_point(st, p);
    set_end_point(st, p);
  }
  void segments(std::initializer_list<std::pair<Point3, Point3>> list) {
    for (const auto& [a, b] : list) append_segment(st.model, a, b);
  }
};

inline std::unique_ptr<EditorRig> make_editor() {
  return std::make_unique<EditorRig>();
}

}  // namespace wv::test
