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
#include "platform/machine/sjis.h"
#include "tests/platform/fake_backend.h"

namespace wv::test {

// Arc mode off and the whole arc input cleared.
inline void expect_arc_input_ended(const State& st) {
  EXPECT_EQ(st.arc_mode, 0);
  EXPECT_EQ(st.arc_stage, 0);
  EXPECT_EQ(st.first_axis, 0);
  EXPECT_EQ(st.second_axis, 0);
  EXPECT_EQ(st.locked_axis, 0);
  EXPECT_EQ(st.first_leg, 0);
  EXPECT_EQ(st.second_leg, 0);
}

struct EditorRig {
  FakeBackend backend;
  Platform sys{backend, {}};
  App app{sys};
  State& st = app.st;

  EditorRig() {
    sys.gfx.set_viewport(20, 20, 620, 380);
    for (int k = 1; k <= 14; ++k) sys.key_trap_on(k);
    sys.key_trap_on(30);
    st.yaw = 0;
    st.pitch = 0;
    st.zoom = 2;
    st.drawing_mode = 1;
  }

  void shift(bool held) { backend.shift = held; }
  void cursor(const Point3& p) {
    set_anchor_point(st, p);
    set_end_point(st, p);
  }
  void segments(std::initializer_list<std::pair<Point3, Point3>> list) {
    for (const auto& [a, b] : list) append_segment(st.model, a, b);
  }
  // The text of `cells` cells from (row, column), in UTF-8.
  std::string text(int row, int column, int cells) const {
    std::string sjis;
    for (int c = column; c < column + cells && c <= TEXT_COLUMNS; ++c) {
      const TextCell& cell = sys.screen.cell(row, c);
      if (cell.part == 2) continue;
      if (cell.part == 1) sjis += static_cast<char>(cell.code >> 8);
      sjis += static_cast<char>(cell.code & 0xFF);
    }
    return sjis_to_utf8(sjis);
  }
  int colour(int row, int column) const {
    return sys.screen.cell(row, column).colour;
  }
  // The tones sounded since the last call.
  std::vector<ToneRecord> new_tones() {
    std::vector<ToneRecord> out(sys.tones().begin() + seen_, sys.tones().end());
    seen_ = sys.tones().size();
    return out;
  }

 private:
  std::size_t seen_ = 0;
};

inline std::unique_ptr<EditorRig> make_editor() {
  return std::make_unique<EditorRig>();
}

}  // namespace wv::test
