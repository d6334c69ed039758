// The third-angle display: the solid is turned from the isometric view into
// the front, plan and right-side views in turn; each view is captured from
// the screen as a block of pixels and framed in red for a moment; the three
// blocks are then laid out as a third-angle drawing that stays until ESC.
#include "view/third_angle.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "core/legend.h"
#include "core/model_measures.h"
#include "core/print_at.h"
#include "core/screen_layout.h"
#include "core/screen_places.h"
#include "core/text_of.h"
#include "core/tones.h"
#include "platform/machine/kana_layout.h"
#include "view/projection.h"
#include "view/rotation_zoom.h"
#include "view/sheet_key.h"
#include "view/sheet_output.h"
#include "view/view_turns.h"

namespace wv {
namespace {

const char* const ESC_HINT = " ESC ";
const std::string BOTTOM_BAR(80, ' ');
constexpr int KEY_HINT_COLUMN = 44;
// The kana-mode key of P (ｾ).
constexpr int KANA_SE = kana_for_key('p', false);

// What the display changes for its own use and puts back at its end.
struct SavedView {
  std::array<bool, 4> guards{};
  float zoom = 0, pitch = 0, yaw = 0;
  bool axes_shown = false;
};

// The guards of f･3..f･6, which the display needs whatever the switches.
std::array<bool*, 4> view_guards(State& st) {
  return {&st.enabled.front, &st.enabled.plan, &st.enabled.right,
          &st.enabled.iso};
}

void traps_off(App& app) {
  disable_keys(app);
  flush_keyboard(app);
}

void restore_view(State& st, const SavedView& saved) {
  st.view.zoom = saved.zoom;
  st.view.pitch = saved.pitch;
  st.view.yaw = saved.yaw;
  st.view.axes_shown = saved.axes_shown;
  // The turns of the display set instant_turn; it is put back to 0 so that
  // one SHIFT+f･7 does not make every later view turn jump.
  st.view.instant_turn = 0;
}

void restore_guards(State& st, const SavedView& saved) {
  auto guards = view_guards(st);
  for (std::size_t i = 0; i < guards.size(); ++i) *guards[i] = saved.guards[i];
}

// Turn to one view from the isometric one and capture it from the page
// just shown, framed in red for a second.
PixelBlock capture_view(App& app, float shift_at_start, void (*turn)(App&),
                        const char* label, const WindowRect& r) {
  State& st = app.st;
  Graphics& g = app.sys.gfx;
  st.view.instant_turn = 1;
  traps_off(app);
  iso_view_key(app);
  traps_off(app);
  st.view.instant_turn = shift_at_start;
  turn(app);
  traps_off(app);

  // Capture and frame on the page on the monitor, in the window of the
  // view's last frame; the capture is clipped to the viewport.
  const int shown = st.view.shown_page == 1 ? 1 : 0;
  g.set_pages(shown, shown);
  print_at(app.sys.screen, LABEL_ROW, LABEL_COLUMN, 14, label);
  PixelBlock block = g.get_block(r.x1, r.y1, r.x2, r.y2);
  g.draw_box(r.x1, r.y1, r.x2, r.y2, RED);
  app.sys.wait_key_or_time(1);
  g.set_pages(1 - shown, shown);
  return block;
}

// The three captured views; kept until ESC, so that SHIFT+P can lay them
// out again.
struct CapturedViews {
  PixelBlock front, plan, right;
};

// Lower-left corners of the blocks in first-angle arrangement: the same
// room as the third-angle picture, the plan below the front view and the
// right side to its left, 3m apart as there.
struct FirstAngleCorners {
  float front_x, front_y, plan_x, plan_y, right_x, right_y;
};

FirstAngleCorners first_angle_corners(const ThirdAngleLayout& l,
                                      const State& st) {
  const float m = l.view_margin;
  const float side = st.extent.z + 2 * m + 3 * m;  // a z-wide block and gap
  FirstAngleCorners c{};
  c.right_x = l.x0;
  c.right_y = l.y0 + side;
  c.front_x = l.x0 + side;
  c.front_y = l.y0 + side;
  c.plan_x = c.front_x;
  c.plan_y = l.y0;
  return c;
}

// Lay the blocks out on the cleared hidden page and show it. In the
// window of the last frame (the right side); the page is cleared, so how
// the copy combines with it does not matter.
void place_views(App& app, const ThirdAngleLayout& l,
                 const CapturedViews& views, const FirstAngleCorners* first) {
  traps_off(app);
  Graphics& g = app.sys.gfx;
  g.clear_graphics();
  if (first == nullptr) {
    g.put_block(l.front_x, l.front_y, views.front);
    g.put_block(l.plan_x, l.plan_y, views.plan);
    g.put_block(l.right_x, l.right_y, views.right);
  } else {
    g.put_block(first->front_x, first->front_y, views.front);
    g.put_block(first->plan_x, first->plan_y, views.plan);
    g.put_block(first->right_x, first->right_y, views.right);
  }
}

void show_views(App& app, bool first_angle) {
  print_at(app.sys.screen, LABEL_ROW, LABEL_COLUMN, 14,
           text_of(app.st, first_angle ? TextId::LABEL_FIRST_ANGLE
                                       : TextId::LABEL_THIRD_ANGLE));
  flip_pages(app);
}

// Capture the three views and show them composed on the hidden page.
CapturedViews compose_views(App& app, const ThirdAngleLayout& l,
                            float shift_at_start,
                            const FirstAngleCorners* first) {
  CapturedViews views;
  views.front =
      capture_view(app, shift_at_start, front_view_key,
                   text_of(app.st, TextId::LABEL_FRONT), l.front_capture);
  views.plan =
      capture_view(app, shift_at_start, plan_view_key,
                   text_of(app.st, TextId::LABEL_PLAN), l.plan_capture);
  views.right =
      capture_view(app, shift_at_start, right_view_key,
                   text_of(app.st, TextId::LABEL_RIGHT), l.right_capture);
  place_views(app, l, views, first);
  sound(app.sys, VIEWS_READY_TONES);
  traps_off(app);
  show_views(app, first != nullptr);
  return views;
}

// The keys of the finished picture: ESC ends it; P writes the drawing,
// SHIFT+P lays the views out in the other arrangement (both keys are new
// here; the PC-98 display swallowed every key but ESC). Others are
// swallowed.
void wait_for_esc(App& app, const ThirdAngleLayout& l,
                  const CapturedViews& views,
                  const FirstAngleCorners& corners) {
  State& st = app.st;
  while (true) {
    const int key = app.sys.read_key();
    if (key == KEY_ESC) return;
    if (key != 'P' && key != 'p' && key != KANA_SE) continue;
    if (shift_held(app) == 1) {
      st.view.first_angle = st.view.first_angle == 1 ? 0 : 1;
      const bool first = st.view.first_angle == 1;
      place_views(app, l, views, first ? &corners : nullptr);
      clear_drawing_message(app);
      show_views(app, first);
    } else {
      write_drawing_key(app);
    }
    traps_off(app);
  }
}

// Another model (exercise mode: the task) stands in the model's place for
// the time of the display, under its own name (a drawing written with P is
// named and titled after it); both go back before the main view is drawn
// again, also when the display ends through a run-time error.
class ModelStandIn {
 public:
  ModelStandIn(State& st, WireModel* other, std::string name)
      : st_(st), other_(other), name_(std::move(name)) {
    if (!other_) return;
    std::swap(st_.model, *other_);
    std::swap(st_.model_name, name_);
  }
  ~ModelStandIn() { end(); }
  ModelStandIn(const ModelStandIn&) = delete;
  ModelStandIn& operator=(const ModelStandIn&) = delete;
  void end() {
    if (!other_) return;
    std::swap(st_.model, *other_);
    std::swap(st_.model_name, name_);
    other_ = nullptr;
    compute_extent(st_);
  }

 private:
  State& st_;
  WireModel* other_;
  std::string name_;
};

void run_display(App& app, WireModel* other, const std::string& name) {
  State& st = app.st;
  TextScreen& screen = app.sys.screen;
  ModelStandIn stand_in(st, other, name);

  screen.clear_text();
  traps_off(app);
  print_at(screen, BOTTOM_ROW, FIRST_COLUMN, 15, BOTTOM_BAR);

  SavedView saved;
  auto guards = view_guards(st);
  for (std::size_t i = 0; i < guards.size(); ++i) {
    saved.guards[i] = *guards[i];
    *guards[i] = true;
  }
  const float shift_at_start = shift_held(app) == 1 ? 1 : 0;
  saved.zoom = st.view.zoom;
  saved.pitch = st.view.pitch;
  saved.yaw = st.view.yaw;
  saved.axes_shown = st.view.axes_shown;

  const ThirdAnglePlan plan = plan_third_angle(st, THIRD_ANGLE_FREE_BYTES);
  if (!plan.ok) {
    // A model with nothing above 0 cannot be scaled (90 / 0). The display
    // ends through the run-time error recovery, but first puts back what
    // it has changed, which the recovery would keep.
    restore_view(st, saved);
    restore_guards(st, saved);
    throw RunError(ERR_DIVISION_BY_ZERO);
  }
  st.view.axes_shown = 0;

  sound(app.sys, VIEWS_READY_TONES);
  // One pitch step redraws at the display's zoom without the axes; with
  // instant_turn = 1 the ↑ handler prints no label.
  st.view.instant_turn = 1;
  cursor_up_key(app);

  // The first-angle corners come from the extents of the layout, which
  // are those of the scaled copy when the model was pre-scaled.
  const FirstAngleCorners corners = first_angle_corners(plan.layout, st);
  const CapturedViews views =
      compose_views(app, plan.layout, shift_at_start,
                    st.view.first_angle == 1 ? &corners : nullptr);

  traps_off(app);
  if (plan.prescaled) restore_prescaled_model(st);
  // The picture on the screen stays as it is until ESC.
  restore_view(st, saved);
  print_at(screen, BOTTOM_ROW, FIRST_COLUMN, 12, ESC_HINT);
  // The new keys, in the bar's own colour so that the bar stays white.
  print_at(screen, BOTTOM_ROW, KEY_HINT_COLUMN, 15,
           text_of(st, sheet_pdf_available() ? TextId::SHEET_KEY_HINT
                                             : TextId::SHEET_KEY_HINT_PAGE));
  traps_off(app);

  wait_for_esc(app, plan.layout, views, corners);

  traps_off(app);
  stand_in.end();
  sound(app.sys, VIEWS_READY_TONES);
  sound(app.sys, VIEWS_READY_TONES);
  screen.clear_text();
  show_cursor_readout(app, 0);
  show_drawing_legend(app, 0);
  transform_view(app);
  draw_frame(app);
  flush_keyboard(app);
  enable_keys(app);
  restore_guards(st, saved);
  draw_menu(app);
}

}  // namespace

ThirdAnglePlan plan_third_angle(State& st, float free_bytes) {
  ThirdAnglePlan plan;
  compute_extent(st);
  if (!(st.extent.largest > 0)) return plan;
  st.view.zoom = third_angle_zoom(st.extent.largest);
  plan.layout = third_angle_layout(st.extent.largest, st.extent.x, st.extent.y,
                                   st.extent.z);
  if (!needs_prescaling(plan.layout, st.model.segment_count, st.extent.largest,
                        free_bytes)) {
    plan.ok = true;
    return plan;
  }

  // Work on a copy in whole window units at the display's zoom, so the
  // blocks are sized from extents of at most 90.
  WireModel& m = st.model;
  const int last = last_model_point(st);
  for (int i = 0; i <= last; ++i) {
    st.saved_x[i] = m.model_x[i];
    st.saved_y[i] = m.model_y[i];
    st.saved_z[i] = m.model_z[i];
    m.model_x[i] = prescaled(m.model_x[i], st.view.zoom);
    m.model_y[i] = prescaled(m.model_y[i], st.view.zoom);
    m.model_z[i] = prescaled(m.model_z[i], st.view.zoom);
  }
  plan.prescaled = true;
  compute_extent(st);
  if (!(st.extent.largest > 0)) {
    // Everything of the model lay below one window unit.
    restore_prescaled_model(st);
    plan.prescaled = false;
    return plan;
  }
  st.view.zoom = third_angle_zoom(st.extent.largest);
  plan.layout = third_angle_layout(st.extent.largest, st.extent.x, st.extent.y,
                                   st.extent.z);
  plan.ok = true;
  return plan;
}

void restore_prescaled_model(State& st) {
  WireModel& m = st.model;
  const int last = last_model_point(st);
  for (int i = 0; i <= last; ++i) {
    m.model_x[i] = st.saved_x[i];
    m.model_y[i] = st.saved_y[i];
    m.model_z[i] = st.saved_z[i];
  }
  // The extents describe the model in memory again, not the scaled copy.
  compute_extent(st);
}

void third_angle_key(App& app) {
  const State& st = app.st;
  if (st.enabled.third_angle != 1 || st.editor.drawing_mode != 0 ||
      !(st.model.segment_count > 0))
    return;
  traps_off(app);
  run_display(app, nullptr, std::string());
  enable_keys(app);
  flush_keyboard(app);
}

void third_angle_of(App& app, WireModel& shown, const std::string& name) {
  const State& st = app.st;
  if (st.enabled.third_angle != 1 || st.editor.drawing_mode != 0 ||
      !(shown.segment_count > 0))
    return;
  traps_off(app);
  run_display(app, &shown, name);
  enable_keys(app);
  flush_keyboard(app);
}

}  // namespace wv
