// The class server's records: one interface, two implementations (SQLite in
// one file under --data, PostgreSQL for several server processes). Every
// change returns only after its transaction has committed; every text goes
// into the SQL as a bound parameter.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace wv::cls {

// A failure of the database (full disk, lost connection): the request is
// refused with 503 and the message, nothing is acknowledged.
struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ClassRow {
  std::string code, name;
  std::int64_t created_at = 0;
};

struct TaskRow {
  std::string name;
  std::string model;  // the model file's bytes as wireview writes them
  int level = 3;
  bool open = true;
  double position = 0;
};

struct TaskPatch {
  std::optional<int> level;
  std::optional<bool> open;
  std::optional<double> position;
};

struct StudentRow {
  std::int64_t id = 0;
  std::string class_code, name;
  std::string pin_hash;  // empty after the teacher's reset
};

// One stored check or hand-in. The counts are the server's own.
struct ReportRow {
  std::int64_t seq = 0;  // ascending over the whole database
  std::string class_code, student, task, report_id;
  std::string kind;  // "check" or "hand-in"
  std::string model;
  int matched = 0, missing = 0, extra = 0;
  bool correct = false;
  int level = 3;
  std::int64_t at_ms = 0;
  std::string answer;  // the JSON the student was given
};

enum class AddOutcome { stored, repeated };

class Store {
 public:
  virtual ~Store() = default;

  // The teacher's password hash ("" when none is set yet).
  virtual std::string password_hash() = 0;
  virtual void set_password_hash(const std::string& hash) = 0;

  // Teacher sessions, by the hash of their cookie; expired ones are gone.
  virtual void add_session(const std::string& token_hash,
                           const std::string& csrf,
                           std::int64_t expires_ms) = 0;
  virtual std::optional<std::string> session_csrf(const std::string& token_hash,
                                                  std::int64_t now_ms) = 0;
  virtual void remove_session(const std::string& token_hash) = 0;

  // Failed logins and joins per address, for the rate limit.
  virtual void add_failure(const std::string& address, std::int64_t at_ms) = 0;
  virtual int failures_since(const std::string& address,
                             std::int64_t since_ms) = 0;

  // Removes the expired teacher sessions (expires_ms <= now_ms) and the
  // failures at or before failures_before_ms (out of every rate-limit
  // window); how many rows went.
  virtual int purge(std::int64_t now_ms, std::int64_t failures_before_ms) = 0;

  // False when the code is taken.
  virtual bool add_class(const std::string& code, const std::string& name,
                         std::int64_t at_ms) = 0;
  virtual std::vector<ClassRow> classes() = 0;
  virtual std::optional<ClassRow> find_class(const std::string& code) = 0;

  // A new task is open at level 3 behind the others; a task put again
  // keeps its level, state and position. True when it was new.
  virtual bool put_task(const std::string& code, const std::string& name,
                        const std::string& model) = 0;
  virtual bool patch_task(const std::string& code, const std::string& name,
                          const TaskPatch& patch) = 0;
  virtual bool delete_task(const std::string& code,
                           const std::string& name) = 0;
  // By position, then name.
  virtual std::vector<TaskRow> tasks(const std::string& code) = 0;
  virtual std::optional<TaskRow> find_task(const std::string& code,
                                           const std::string& name) = 0;

  virtual std::optional<StudentRow> find_student(const std::string& code,
                                                 const std::string& name) = 0;
  // A new student (false when the name is taken in that class).
  virtual bool add_student(const std::string& code, const std::string& name,
                           const std::string& pin_hash) = 0;
  virtual void set_pin_hash(std::int64_t student_id,
                            const std::string& pin_hash) = 0;
  virtual std::vector<StudentRow> students(const std::string& code) = 0;
  virtual void add_token(const std::string& token_hash,
                         std::int64_t student_id) = 0;
  virtual std::optional<StudentRow> student_of_token(
      const std::string& token_hash) = 0;

  // Stores the report unless the student has one of that id; in both cases
  // row is filled with the stored report.
  virtual AddOutcome add_report(std::int64_t student_id, ReportRow& row) = 0;
  virtual std::optional<ReportRow> find_report(
      std::int64_t student_id, const std::string& report_id) = 0;
  // The reports of a class (all classes for an empty code) after seq, oldest
  // first, the model bytes left out.
  virtual std::vector<ReportRow> reports_after(const std::string& code,
                                               std::int64_t after_seq,
                                               int limit) = 0;
  virtual std::int64_t last_seq() = 0;
  // The last hand-in (or, with checks, the last report) of a student on a
  // task, with the model.
  virtual std::optional<ReportRow> last_report(const std::string& code,
                                               const std::string& student,
                                               const std::string& task,
                                               bool hand_ins_only) = 0;
  // Every report of a student on a task, oldest first, without models.
  virtual std::vector<ReportRow> history(const std::string& code,
                                         const std::string& student,
                                         const std::string& task) = 0;
  // The last hand-in of every student on every task of the class.
  virtual std::vector<ReportRow> last_hand_ins(const std::string& code) = 0;

  // Blocks until a report after seq may have been stored (by this or,
  // with PostgreSQL, another process) or timeout_ms passed.
  virtual void wait_for_reports(std::int64_t after_seq, int timeout_ms) = 0;
};

// SQLite in DIR/wireview-class.sqlite (WAL, synchronous=FULL).
std::unique_ptr<Store> open_sqlite_store(const std::string& directory);
// PostgreSQL by a libpq connection string (postgresql://…).
std::unique_ptr<Store> open_postgres_store(const std::string& conninfo);

}  // namespace wv::cls
