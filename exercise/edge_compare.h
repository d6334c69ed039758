// Comparing a student's wireframe with a task: the same solid is the same
// canonical edge set, anywhere in the work cube (the task is moved so that
// the smallest corners of both coincide).
#pragma once

#include <vector>

#include "exercise/edge_set.h"
#include "model/wire_model.h"

namespace wv {

// The result, every edge in the student's placement (ready to be drawn over
// the student's model): task edges the student has built, task edges the
// student lacks (where they belong), student edges the task does not have.
struct EdgeComparison {
  std::vector<Edge> matched, missing, extra;
  bool all_match() const { return missing.empty() && extra.empty(); }
};

EdgeComparison compare_edges(const std::vector<Edge>& task,
                             const std::vector<Edge>& student);
EdgeComparison compare_models(const WireModel& task, const WireModel& student);

}  // namespace wv
