// The teacher's views of a class: the grid, its CSV, the hand-ins' zip,
// a student's coloured views and history, and the class view of a task.
#include "classroom/api.h"
#include "classroom/check.h"
#include "classroom/grid.h"
#include "classroom/hand_in_zip.h"
#include "classroom/model_bytes.h"
#include "classroom/views_svg.h"

namespace wv::cls {
namespace {

// Every report of a class, for the grid (a lesson has some thousands).
constexpr int ALL_REPORTS = 1000000;
constexpr const char* SVG_TYPE = "image/svg+xml";

// Fills students and tasks for the caller as well as returning the cells, so that the JSON's lists
// and its cells come from the same read of the store. Starting after number 0 takes in the class's
// reports from the first one on, which the grid needs to count checks.
std::vector<GridCell> cells_of(ApiContext& c, const std::string& code,
                               std::vector<StudentRow>& students,
                               std::vector<TaskRow>& tasks) {
  students = c.store.students(code);
  tasks = c.store.tasks(code);
  return grid_of(students, tasks, c.store.reports_after(code, 0, ALL_REPORTS));
}

// Draws the task with each edge coloured by the share of students who lack it. Each student's last
// report is compared with the task, and missed[i] counts the students without edges[i], so the two
// vectors must keep the same indexes.
void class_svg(ApiContext& c, httplib::Response& res, const Args& a) {
  const std::string code = a[0], name = a[1];
  const auto task = c.store.find_task(code, name);
  if (!task) {
    send_error(res, 404, "no such task");
    return;
  }
  const WireModel task_model = read_model_bytes(task->model).model;
  const std::vector<Edge> edges = canonical_edges(edges_of(task_model));
  std::vector<int> missed(edges.size(), 0);
  int students = 0;
  for (const StudentRow& s : c.store.students(code)) {
    const auto last = c.store.last_report(code, s.name, name, false);
    // A student with no report on this task stays out of the total: if 12 of 30 have reported and
    // 3 of them lack an edge, its label reads "3 / 12 missed".
    if (!last) continue;
    ++students;
    // With the roles swapped the task's edges the student lacks come back
    // as "extra", in the task's own placement.
    const EdgeComparison swapped =
        compare_models(read_model_bytes(last->model).model, task_model);
    for (std::size_t i = 0; i < edges.size(); ++i)
      for (const Edge& e : swapped.extra)
        if ((same_point(e.a, edges[i].a) && same_point(e.b, edges[i].b)) ||
            (same_point(e.a, edges[i].b) && same_point(e.b, edges[i].a))) {
          ++missed[i];
          break;
        }
  }
  std::vector<ColouredEdge> coloured;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    // The cast comes before the division, as 3 / 12 in integers would be 0 and not 0.25. With no
    // reports yet the share is 0 and the label "0 / 0 missed".
    const double share = students ? double(missed[i]) / students : 0;
    coloured.push_back({edges[i], share_colour(share),
                        std::to_string(missed[i]) + " / " +
                            std::to_string(students) + " missed"});
  }
  res.set_content(three_views_svg(coloured), SVG_TYPE);
}

}  // namespace

// Each handler asks teacher_allowed first and just returns on a refusal, because the answer has
// been sent by then; class_of_path works the same way. In a, the path's "*" texts stand in order:
// class code, then student or task.
void install_grid_routes(ApiContext& c) {
  c.router.add("GET", "/api/classes/*/grid",
               [&c](const auto& req, auto& res, const Args& a) {
                 if (!teacher_allowed(c, req, res)) return;
                 const auto row = class_of_path(c, a[0], res);
                 if (!row) return;
                 std::vector<StudentRow> students;
                 std::vector<TaskRow> tasks;
                 // Has to run before grid_json, which reads the two lists filled here.
                 const auto cells = cells_of(c, row->code, students, tasks);
                 nlohmann::json j = grid_json(students, tasks, cells);
                 j["class"] = {{"code", row->code}, {"name", row->name}};
                 send_json(res, j);
               });
  c.router.add("GET", "/api/classes/*/grid.csv",
               [&c](const auto& req, auto& res, const Args& a) {
                 if (!teacher_allowed(c, req, res)) return;
                 if (!class_of_path(c, a[0], res)) return;
                 // The CSV needs only the cells; both lists are here because cells_of fills them.
                 std::vector<StudentRow> students;
                 std::vector<TaskRow> tasks;
                 res.set_content(grid_csv(cells_of(c, a[0], students, tasks)),
                                 "text/csv; charset=utf-8");
                 res.set_header("Content-Disposition",
                                "attachment; filename=\"grid.csv\"");
               });
  c.router.add("GET", "/api/classes/*/hand-ins.zip",
               [&c](const auto& req, auto& res, const Args& a) {
                 if (!teacher_allowed(c, req, res)) return;
                 if (!class_of_path(c, a[0], res)) return;
                 res.set_content(hand_ins_zip(c.store.last_hand_ins(a[0])),
                                 "application/zip");
                 res.set_header("Content-Disposition",
                                "attachment; filename=\"hand-ins.zip\"");
               });
  c.router.add(
      "GET", "/api/classes/*/students/*/tasks/*/views.svg",
      [&c](const auto& req, auto& res, const Args& a) {
        if (!teacher_allowed(c, req, res)) return;
        // Here a[1] is the student and a[2] the task. Without a task no report is looked up, so
        // one 404 answers both cases, and past that test task is known to hold a value.
        const auto task = c.store.find_task(a[0], a[2]);
        const auto last =
            task ? c.store.last_report(a[0], a[1], a[2], false) : std::nullopt;
        if (!last) {
          send_error(res, 404, "no report of that student on that task");
          return;
        }
        // The task goes first, so missing means edges the student lacks; class_svg passes the two
        // the other way round.
        res.set_content(
            comparison_svg(compare_models(read_model_bytes(task->model).model,
                                          read_model_bytes(last->model).model)),
            SVG_TYPE);
      });
  c.router.add("GET", "/api/classes/*/students/*/tasks/*/history",
               [&c](const auto& req, auto& res, const Args& a) {
                 if (!teacher_allowed(c, req, res)) return;
                 // Made an array from the start, so that an empty history is sent as [] and not as
                 // null.
                 nlohmann::json out = nlohmann::json::array();
                 for (const ReportRow& r : c.store.history(a[0], a[1], a[2]))
                   out.push_back({{"kind", r.kind},
                                  {"matched", r.matched},
                                  {"missing", r.missing},
                                  {"extra", r.extra},
                                  {"correct", r.correct},
                                  {"level", r.level},
                                  {"at", iso_time(r.at_ms)}});
                 send_json(res, out);
               });
  c.router.add("GET", "/api/classes/*/tasks/*/class.svg",
               [&c](const auto& req, auto& res, const Args& a) {
                 if (!teacher_allowed(c, req, res)) return;
                 // Sends its own 404 when the class has no such task.
                 class_svg(c, res, a);
               });
}

}  // namespace wv::cls
