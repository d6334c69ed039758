#include "exercise/view_compare.h"

#include <vector>

#include "exercise/edge_compare.h"
#include "exercise/edge_set.h"

namespace wv {
namespace {

// The point seen in the view: the coordinate along the line of sight set
// to 0 (front: Z, plan: Y, right side: X).
EdgePoint flattened(const EdgePoint& p, CheckView view) {
  switch (view) {
    case CheckView::front:
      return {p.x, p.y, 0};
    case CheckView::plan:
      return {p.x, 0, p.z};
    case CheckView::right:
      return {0, p.y, p.z};
  }
  return p;
}

std::vector<Edge> flattened(const std::vector<Edge>& edges, CheckView view) {
  std::vector<Edge> out;
  out.reserve(edges.size());
  for (const Edge& e : edges)
    out.push_back({flattened(e.a, view), flattened(e.b, view)});
  return out;
}

}  // namespace

std::array<bool, 3> differing_views(const WireModel& task,
                                    const WireModel& student) {
  const std::vector<Edge> want = edges_of(task);
  const std::vector<Edge> have = edges_of(student);
  std::array<bool, 3> differ{};
  for (std::size_t i = 0; i < CHECK_VIEWS.size(); ++i) {
    // Edges seen end-on become points and go; edges that lie on one another
    // in the view merge (canonical_edges, inside the comparison).
    differ[i] = !compare_edges(flattened(want, CHECK_VIEWS[i]),
                               flattened(have, CHECK_VIEWS[i]))
                     .all_match();
  }
  return differ;
}

}  // namespace wv
