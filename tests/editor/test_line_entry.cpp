// Line entry: storing, refusing duplicates and zero-length segments,
// erasing with SHIFT, cutting with BS, and the full model.
#include <gtest/gtest.h>

#include "editor/line_entry.h"
#include "tests/editor/editor_rig.h"

namespace wv {
namespace {

using Seg = std::pair<Point3, Point3>;

Seg segment(const State& st, int k) {
  return {model_point(st.model, 2 * k - 1), model_point(st.model, 2 * k)};
}

void ret(test::EditorRig& rig, bool shifted = false) {
  rig.shift(shifted);
  enter_point(rig.app);
  rig.shift(false);
}

const Point3 P0{0, 0, 0}, P1{20, 0, 0}, P2{40, 0, 0}, P3{40, 20, 0},
    P4{40, 20, 20}, P5{0, 20, 20};

TEST(FindSegment, FirstMatchInEitherDirection) {
  WireModel m;
  append_segment(m, P0, P1);
  append_segment(m, P2, P3);
  append_segment(m, P3, P2);
  append_segment(m, P4, P4);
  EXPECT_EQ(find_segment(m, 0, 0, 0, 20, 0, 0), 1);
  EXPECT_EQ(find_segment(m, 20, 0, 0, 0, 0, 0), 1);
  EXPECT_EQ(find_segment(m, 40, 20, 0, 40, 0, 0), 2);
  EXPECT_EQ(find_segment(m, 40, 20, 20, 40, 20, 20), 4);
  EXPECT_EQ(find_segment(m, 0, 0, 0, 40, 0, 0), 0);
  // Only the stored segments count, whatever lies above them.
  m.segment_count = 1;
  EXPECT_EQ(find_segment(m, 40, 0, 0, 40, 20, 0), 0);
  EXPECT_EQ(find_segment(WireModel{}, 0, 0, 0, 0, 0, 0), 0);
}

TEST(EnterPoint, ReturnStepsReturnStoresTheSegmentAndRecentres) {
  auto rig = test::make_editor();
  State& st = rig->st;
  ret(*rig);
  EXPECT_EQ(st.editor.cursor_phase, 1);
  EXPECT_EQ(rig->text(22, 69, 12), " 終点を指定 ");
  set_end_point(st, P2);
  ret(*rig);
  ASSERT_EQ(st.model.segment_count, 1);
  EXPECT_EQ(segment(st, 1), (Seg{P0, P2}));
  EXPECT_EQ(st.editor.cursor_phase, 0);
  EXPECT_EQ(anchor_point(st), P2);
  EXPECT_EQ(model_point(st.model, 0), (Point3{20, 0, 0}));
  EXPECT_EQ(rig->text(22, 69, 12), " 始点を指定 ");
  const auto tones = rig->new_tones();
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(tones[1].frequency, 2000);
  EXPECT_EQ(tones[1].ticks, 1);
}

TEST(EnterPoint, DuplicatesAndZeroLengthSegmentsAreNotStored) {
  const struct {
    const char* name;
    Point3 a, e;
  } cases[] = {
      {"the same again", P0, P2},
      {"the reverse", P2, P0},
      {"no length", P3, P3},
  };
  for (const auto& c : cases) {
    auto rig = test::make_editor();
    State& st = rig->st;
    rig->segments({{P0, P2}});
    rig->cursor(c.a);
    ret(*rig);
    set_end_point(st, c.e);
    ret(*rig);
    EXPECT_EQ(st.model.segment_count, 1) << c.name;
    EXPECT_EQ(anchor_point(st), c.e) << c.name;
  }
}

TEST(EnterPoint, AnEmptyModelStoresWhateverLiesAboveTheCount) {
  auto rig = test::make_editor();
  State& st = rig->st;
  set_model_point(st.model, 1, P0);
  set_model_point(st.model, 2, P1);
  ret(*rig);
  set_end_point(st, P1);
  ret(*rig);
  EXPECT_EQ(st.model.segment_count, 1);
}

TEST(EnterPoint, ShiftReturnErasesAndTheListClosesUp) {
  auto rig = test::make_editor();
  State& st = rig->st;
  const Seg segs[] = {{P0, P1}, {P1, P2}, {P2, P3}, {P3, P4}, {P4, P5}};
  for (const Seg& s : segs) append_segment(st.model, s.first, s.second);
  // Over segment 3, the points given the other way round.
  rig->cursor(P3);
  ret(*rig);
  set_end_point(st, P2);
  ret(*rig, true);
  ASSERT_EQ(st.model.segment_count, 4);
  EXPECT_EQ(segment(st, 1), segs[0]);
  EXPECT_EQ(segment(st, 2), segs[1]);
  EXPECT_EQ(segment(st, 3), segs[3]);
  EXPECT_EQ(segment(st, 4), segs[4]);
  EXPECT_EQ(segment(st, 5), (Seg{P0, P0}));
  EXPECT_EQ(anchor_point(st), P2);
  EXPECT_EQ(st.editor.cursor_phase, 0);
  // Recentred on what is left: maxima 40, 20, 20.
  EXPECT_EQ(model_point(st.model, 0), (Point3{20, 10, 10}));
}

TEST(EnterPoint, ShiftReturnWithNoMatchChangesNothing) {
  auto rig = test::make_editor();
  State& st = rig->st;
  rig->segments({{P0, P1}});
  ret(*rig);
  set_end_point(st, P2);
  ret(*rig, true);
  EXPECT_EQ(st.model.segment_count, 1);
  EXPECT_EQ(segment(st, 1), (Seg{P0, P1}));
}

TEST(EnterPoint, ShiftReturnOnTheSpotRemovesAZeroLengthSegmentCompletely) {
  auto rig = test::make_editor();
  State& st = rig->st;
  rig->segments({{P0, P1}, {P3, P3}, {P1, P2}});
  rig->cursor(P3);
  ret(*rig);
  ret(*rig, true);
  ASSERT_EQ(st.model.segment_count, 2);
  EXPECT_EQ(segment(st, 1), (Seg{P0, P1}));
  EXPECT_EQ(segment(st, 2), (Seg{P1, P2}));
  EXPECT_EQ(find_segment(st.model, P3.x, P3.y, P3.z, P3.x, P3.y, P3.z), 0);
}

TEST(EnterPoint, AFullModelRefusesTheSegmentWithTheRefusalTone) {
  auto rig = test::make_editor();
  State& st = rig->st;
  for (int i = 0; i < MAX_SEGMENTS; ++i)
    append_segment(st.model, {0, 0, 0}, {1, 1, static_cast<float>(i)});
  ret(*rig);
  set_end_point(st, P2);
  rig->new_tones();
  ret(*rig);
  EXPECT_EQ(st.model.segment_count, MAX_SEGMENTS);
  const auto tones = rig->new_tones();
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(tones[1].frequency, 500);
  EXPECT_EQ(tones[1].ticks, 3);
  EXPECT_EQ(anchor_point(st), P2);
  EXPECT_EQ(st.editor.cursor_phase, 0);
  // Erasing still works on a full model, and then there is room again.
  rig->cursor({0, 0, 0});
  ret(*rig);
  set_end_point(st, {1, 1, 999});
  ret(*rig, true);
  EXPECT_EQ(st.model.segment_count, MAX_SEGMENTS - 1);
  ret(*rig);
  set_end_point(st, P2);
  ret(*rig);
  EXPECT_EQ(st.model.segment_count, MAX_SEGMENTS);
  EXPECT_EQ(segment(st, MAX_SEGMENTS), (Seg{{1, 1, 999}, P2}));
}

TEST(EnterPoint, IgnoredWhileTheEditorIsOff) {
  auto rig = test::make_editor();
  rig->st.editor.drawing_mode = 0;
  ret(*rig);
  EXPECT_EQ(rig->st.editor.cursor_phase, 0);
  EXPECT_TRUE(rig->new_tones().empty());
}

TEST(CutLastSegment, TheCasesOfNoStartPointAndOfAFixedOne) {
  const struct {
    const char* name;
    int segments;      // stored first: P0-P1, P1-P2, ...
    bool start_fixed;  // RETURN first
    bool moved;        // then a step of the end point
    float count_after;
    Point3 cursor_after;
  } cases[] = {
      {"no start point, two segments", 2, false, false, 1, P1},
      {"no start point, one segment", 1, false, false, 0, P0},
      {"no start point, none", 0, false, false, 0, P0},
      {"right after RETURN, one segment", 1, true, false, 0, P0},
      {"right after RETURN, two segments", 2, true, false, 1, P1},
      {"after the end point moved", 2, true, true, 2, P2},
      {"right after RETURN, empty model", 0, true, false, 0, P2},
  };
  const Point3 chain[] = {P0, P1, P2};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto rig = test::make_editor();
    State& st = rig->st;
    for (int i = 0; i < c.segments; ++i)
      append_segment(st.model, chain[i], chain[i + 1]);
    rig->cursor(P2);
    if (c.start_fixed) ret(*rig);
    if (c.moved) set_end_point(st, P4);
    rig->new_tones();
    cut_last_segment(rig->app);
    EXPECT_EQ(st.model.segment_count, c.count_after);
    EXPECT_EQ(st.editor.cursor_phase, 0);
    EXPECT_EQ(anchor_point(st), c.cursor_after);
    // The removed segment's places are back at the origin.
    if (c.count_after < c.segments) {
      EXPECT_EQ(segment(st, c.segments), (Seg{P0, P0}));
    }
    const auto tones = rig->new_tones();
    ASSERT_EQ(tones.size(), 1u);
    EXPECT_EQ(tones[0].frequency, 100);
    EXPECT_EQ(rig->text(22, 69, 12), " 始点を指定 ");
    EXPECT_EQ(rig->text(3, 15, 13).substr(0, 2), "X=");
  }
}

TEST(CutLastSegment, TheCursorGoesToTheOriginWhenTheLastSegmentGoes) {
  auto rig = test::make_editor();
  State& st = rig->st;
  rig->segments({{P3, P4}});
  rig->cursor(P4);
  set_end_point(st, P5);
  cut_last_segment(rig->app);
  EXPECT_EQ(anchor_point(st), P0);
  EXPECT_EQ(end_point(st), P0);
  EXPECT_EQ(model_point(st.model, 0), P0);
}

TEST(CutLastSegment, IgnoredDuringArcInputAndWhileTheEditorIsOff) {
  for (int variant = 0; variant < 2; ++variant) {
    auto rig = test::make_editor();
    State& st = rig->st;
    rig->segments({{P0, P1}});
    if (variant == 0) {
      st.editor.arc_mode = 1;
      st.arc.stage = 1;
      st.editor.cursor_phase = 1;
    } else {
      st.editor.drawing_mode = 0;
    }
    cut_last_segment(rig->app);
    EXPECT_EQ(st.model.segment_count, 1);
    EXPECT_TRUE(rig->new_tones().empty());
  }
}

}  // namespace
}  // namespace wv
