// The class grid: students × tasks with each cell's state, worked out from
// the class's reports.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "classroom/store.h"

namespace wv::cls {

struct GridCell {
  std::string student, task;
  std::string state = "not started";  // "working", "handed in"
  int matched = 0, missing = 0, extra = 0, checks = 0;
  bool correct = false;
  std::int64_t handed_in_at_ms = 0;  // 0: not handed in
};

// One cell per student and task, students by name, tasks in their order;
// the counts are those of the last hand-in, or of the last check when
// nothing is handed in yet.
std::vector<GridCell> grid_of(const std::vector<StudentRow>& students,
                              const std::vector<TaskRow>& tasks,
                              const std::vector<ReportRow>& reports);
// A time as ISO 8601 in UTC ("" for 0).
std::string iso_time(std::int64_t ms);
nlohmann::json grid_json(const std::vector<StudentRow>& students,
                         const std::vector<TaskRow>& tasks,
                         const std::vector<GridCell>& cells);
// Columns student, task, state, matched, missing, extra, checks,
// handed_in_at; texts quoted as RFC 4180 has it, and a text a spreadsheet
// would take for a formula led by an apostrophe.
std::string grid_csv(const std::vector<GridCell>& cells);

}  // namespace wv::cls
