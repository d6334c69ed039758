#include "exercise/edge_compare.h"

#include <algorithm>
#include <cmath>

namespace wv {
namespace {

float low_x(const Edge& e) { return std::min(e.a.x, e.b.x); }

bool same_edge(const Edge& e, const Edge& f) {
  return (same_point(e.a, f.a) && same_point(e.b, f.b)) ||
         (same_point(e.a, f.b) && same_point(e.b, f.a));
}

Edge moved(const Edge& e, const EdgePoint& by) {
  return {{e.a.x + by.x, e.a.y + by.y, e.a.z + by.z},
          {e.b.x + by.x, e.b.y + by.y, e.b.z + by.z}};
}

}  // namespace

EdgeComparison compare_edges(const std::vector<Edge>& task,
                             const std::vector<Edge>& student) {
  const std::vector<Edge> want = canonical_edges(task);
  std::vector<Edge> have = canonical_edges(student);

  // The task in the student's placement: smallest corners together. With
  // nothing built yet the task stays where it was made.
  EdgePoint shift;
  if (!want.empty() && !have.empty()) {
    const EdgePoint t = smallest_corner(want), s = smallest_corner(have);
    shift = {s.x - t.x, s.y - t.y, s.z - t.z};
  }

  // The student's edges sorted by their lower x: a task edge only needs to
  // look at those whose lower x is within the tolerance of its own.
  std::sort(have.begin(), have.end(),
            [](const Edge& a, const Edge& b) { return low_x(a) < low_x(b); });
  std::vector<bool> used(have.size(), false);
  const float window = 2 * EDGE_TOLERANCE_MM;
  EdgeComparison result;
  for (const Edge& w : want) {
    const Edge e = moved(w, shift);
    const float x = low_x(e);
    auto it =
        std::lower_bound(have.begin(), have.end(), x - window,
                         [](const Edge& h, float v) { return low_x(h) < v; });
    bool found = false;
    for (; it != have.end() && low_x(*it) <= x + window; ++it) {
      const std::size_t k = it - have.begin();
      if (!used[k] && same_edge(e, *it)) {
        used[k] = true;
        found = true;
        break;
      }
    }
    (found ? result.matched : result.missing).push_back(e);
  }
  for (std::size_t k = 0; k < have.size(); ++k) {
    if (!used[k]) result.extra.push_back(have[k]);
  }
  return result;
}

EdgeComparison compare_models(const WireModel& task, const WireModel& student) {
  return compare_edges(edges_of(task), edges_of(student));
}

}  // namespace wv
