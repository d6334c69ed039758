// Which of the three views of a student's wireframe differ from the task's:
// the edges of both projected onto the view's plane and compared as the
// edges of the solid are (the same lines however they were split, the
// smallest corners together, within the tolerance).
#pragma once

#include <array>

#include "model/wire_model.h"

namespace wv {

enum class CheckView { front, plan, right };

constexpr std::array<CheckView, 3> CHECK_VIEWS = {
    CheckView::front, CheckView::plan, CheckView::right};

// True for every view (in the order of CHECK_VIEWS) in which the student's
// model does not look like the task.
std::array<bool, 3> differing_views(const WireModel& task,
                                    const WireModel& student);

}  // namespace wv
