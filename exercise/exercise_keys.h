// The keys of exercise mode: f･7 draws the task, K checks the student's
// model against it.
#pragma once

#include <string>

#include "core/state.h"
#include "exercise/edge_compare.h"
#include "exercise/view_compare.h"

namespace wv {

// f･7 in exercise mode: the task's third-angle drawing (not the student's
// model), also while the student's model is empty; ESC returns to the
// student's model and view as they were.
void task_drawing_key(App& app);

// K (ﾉ) in exercise mode: compare, draw the result over the current view
// (task edges built in white, missing ones red where they belong, extra
// ones magenta), the counts on the bottom row, and when everything matches
// the success text and tune; any key returns to the normal picture.
void check_key(App& app);

// H (ｸ) in exercise mode: the host's listener hands the model in (the page
// with a class server); the screen does not change, and without a listener
// the key does nothing.
void hand_in_key(App& app);

// K shows what the check level (/K n) allows: 0 nothing, 1 the counts,
// 2 the counts and the views that differ, 3 the counts and the edges.

// "一致 12  不足 3  余分 1".
std::string check_counts_text(const EdgeComparison& result,
                              Lang lang = Lang::JA);
// "違う図 正面図 右側面図": the views that differ (in the order of
// CHECK_VIEWS); "" when none does.
std::string differing_views_text(const std::array<bool, 3>& differ,
                                 Lang lang = Lang::JA);

}  // namespace wv
