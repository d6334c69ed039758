/*
 * Folds a class's reports into one cell per student and task, and writes the cells as JSON or CSV.
 * Reports must come oldest first, since a later one overwrites the counts of an earlier one. Cells
 * come out student by student in the order of the lists passed in, and both writers keep that
 * order.
 */
#include "classroom/grid.h"

#include <ctime>
#include <map>

namespace wv::cls {
namespace {

// The apostrophe goes on before the test for quoting, so =A1,B1 first becomes '=A1,B1 and is then
// quoted for its comma. A quote inside a quoted field is doubled.
std::string csv_field(const std::string& text) {
  std::string s = text;
  if (!s.empty() && std::string("=+-@\t\r").find(s[0]) != std::string::npos)
    s = "'" + s;
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::vector<GridCell> grid_of(const std::vector<StudentRow>& students,
                              const std::vector<TaskRow>& tasks,
                              const std::vector<ReportRow>& reports) {
  std::map<std::pair<std::string, std::string>, GridCell> cells;
  for (const StudentRow& s : students)
    for (const TaskRow& t : tasks) {
      // Each pair gets its cell up front, so a student without reports still shows as not started.
      GridCell& cell = cells[{s.name, t.name}];
      cell.student = s.name;
      cell.task = t.name;
    }
  for (const ReportRow& r : reports) {  // oldest first
    const auto it = cells.find({r.student, r.task});
    if (it == cells.end()) continue;  // a deleted task
    GridCell& cell = it->second;
    // Counted before the skip below, so checks made after a hand-in still add up: a check with 3
    // matched, a hand-in with 5 and a check with 4 leave matched at 5 and checks at 2.
    if (r.kind == "check") ++cell.checks;
    // A handed-in cell shows its last hand-in, not a check made after it.
    if (r.kind == "check" && cell.state == "handed in") continue;
    cell.matched = r.matched;
    cell.missing = r.missing;
    cell.extra = r.extra;
    cell.correct = r.correct;
    if (r.kind == "hand-in") {
      cell.state = "handed in";
      cell.handed_in_at_ms = r.at_ms;
    } else if (cell.state == "not started") {
      cell.state = "working";
    }
  }
  // The map sorts by name, so the lists are walked again to bring back their own order.
  std::vector<GridCell> out;
  for (const StudentRow& s : students)
    for (const TaskRow& t : tasks) out.push_back(cells[{s.name, t.name}]);
  return out;
}

std::string iso_time(std::int64_t ms) {
  if (ms == 0) return "";
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  // Room for any int in each field, so the compiler sees no truncation.
  char buf[96];
  // tm counts years from 1900 and months from 0; 1500 ms gives 1970-01-01T00:00:01.500Z.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ",
                utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour,
                utc.tm_min, utc.tm_sec, static_cast<int>(ms % 1000));
  return buf;
}

nlohmann::json grid_json(const std::vector<StudentRow>& students,
                         const std::vector<TaskRow>& tasks,
                         const std::vector<GridCell>& cells) {
  nlohmann::json j;
  j["students"] = nlohmann::json::array();
  for (const StudentRow& s : students) j["students"].push_back(s.name);
  j["tasks"] = nlohmann::json::array();
  for (const TaskRow& t : tasks)
    j["tasks"].push_back({{"name", t.name},
                          {"level", t.level},
                          {"open", t.open},
                          {"position", t.position}});
  j["cells"] = nlohmann::json::array();
  for (const GridCell& c : cells) {
    nlohmann::json cell = {{"student", c.student}, {"task", c.task},
                           {"state", c.state},     {"checks", c.checks},
                           {"matched", c.matched}, {"missing", c.missing},
                           {"extra", c.extra},     {"correct", c.correct}};
    cell["handed_in_at"] = c.handed_in_at_ms
                               ? nlohmann::json(iso_time(c.handed_in_at_ms))
                               : nlohmann::json(nullptr);
    j["cells"].push_back(cell);
  }
  return j;
}

std::string grid_csv(const std::vector<GridCell>& cells) {
  std::string out =
      "student,task,state,matched,missing,extra,checks,handed_in_at\r\n";
  for (const GridCell& c : cells) {
    // Counts stay blank in a cell not started, so it can't be taken for a report with 0 matched;
    // checks still reads 0.
    const bool started = c.state != "not started";
    out += csv_field(c.student) + "," + csv_field(c.task) + "," + c.state +
           "," + (started ? std::to_string(c.matched) : "") + "," +
           (started ? std::to_string(c.missing) : "") + "," +
           (started ? std::to_string(c.extra) : "") + "," +
           std::to_string(c.checks) + "," + iso_time(c.handed_in_at_ms) +
           "\r\n";
  }
  return out;
}

}  // namespace wv::cls
