/*
 * Turns the comparison of a task's edges with a student's into counts, the names of the views that
 * differ and the JSON the student gets. Edges arrive sorted into matched, missing and extra;
 * matched plus missing makes up the task, matched plus extra the student's model. Both are
 * projected and compared view by view.
 */
#include "classroom/check.h"

#include <cmath>

#include "drawing/views.h"

namespace wv::cls {
namespace {

// Two projected lines are one when their ends agree within this (mm).
constexpr double LINE_TOLERANCE_MM = 0.01;

std::vector<Segment3d> segments(const std::vector<Edge>& a,
                                const std::vector<Edge>& b) {
  std::vector<Segment3d> out;
  for (const auto* list : {&a, &b})
    for (const Edge& e : *list)
      out.push_back({{e.a.x, e.a.y, e.a.z}, {e.b.x, e.b.y, e.b.z}});
  return out;
}

bool near(const Vec2& p, const Vec2& q) {
  return std::abs(p.x - q.x) <= LINE_TOLERANCE_MM &&
         std::abs(p.y - q.y) <= LINE_TOLERANCE_MM;
}

// A line has no direction, so its ends are tried both ways round: (0,0)-(5,0) is the same line as
// (5,0)-(0,0).
bool same_line(const Line2& l, const Line2& m) {
  return (near(l.a, m.a) && near(l.b, m.b)) ||
         (near(l.a, m.b) && near(l.b, m.a));
}

// Looks one way only, so equal drawings need a call in each direction. Several lines of some may
// share one partner in all, so a line drawn twice makes no difference.
bool covers(const std::vector<Line2>& all, const std::vector<Line2>& some) {
  for (const Line2& l : some) {
    bool found = false;
    for (const Line2& m : all) found = found || same_line(l, m);
    if (!found) return false;
  }
  return true;
}

}  // namespace

CheckResult check_model(const WireModel& task, const WireModel& student) {
  return result_of(compare_models(task, student));
}

CheckResult result_of(const EdgeComparison& c) {
  return {static_cast<int>(c.matched.size()),
          static_cast<int>(c.missing.size()), static_cast<int>(c.extra.size()),
          c.all_match()};
}

std::vector<std::string> differing_views(const EdgeComparison& c) {
  const std::vector<Segment3d> task = segments(c.matched, c.missing);
  const std::vector<Segment3d> student = segments(c.matched, c.extra);
  std::vector<std::string> out;
  // Same order as VIEW_NAMES, since one index picks from both.
  const ViewKind kinds[] = {ViewKind::front, ViewKind::plan, ViewKind::right};
  for (std::size_t v = 0; v < VIEW_NAMES.size(); ++v) {
    const auto want = project_view(kinds[v], task).lines;
    const auto have = project_view(kinds[v], student).lines;
    if (!covers(want, have) || !covers(have, want))
      out.push_back(VIEW_NAMES[v]);
  }
  return out;
}

nlohmann::json answer_at_level(int level, const CheckResult& r,
                               const std::vector<std::string>& views) {
  nlohmann::json a = {{"stored", true}};
  if (level >= 1) {
    a["matched"] = r.matched;
    a["missing"] = r.missing;
    a["extra"] = r.extra;
  }
  // Level 3 gets the verdict in place of the view names.
  if (level == 2) a["views"] = views;
  if (level >= 3) a["correct"] = r.correct;
  return a;
}

}  // namespace wv::cls
