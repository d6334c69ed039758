// The store's rules written once over the SQL layer, for both databases.
#include <filesystem>

#include "classroom/schema.h"
#include "classroom/sql_db.h"
#include "classroom/store.h"

namespace wv::cls {
namespace {

constexpr const char* PASSWORD_KEY = "teacher_password";

// The columns of a report without its model, and with it.
constexpr const char* REPORT_COLUMNS =
    "r.seq, s.class_code, s.name, r.task, r.report_id, r.kind, r.matched, "
    "r.missing, r.extra, r.correct, r.level, r.at_ms, r.answer";

// Reads columns by position, so the order must match REPORT_COLUMNS: a column added there shifts
// the indexes here.
ReportRow report_of(const SqlRow& r) {
  ReportRow row;
  row.seq = as_int(r[0]);
  row.class_code = as_text(r[1]);
  row.student = as_text(r[2]);
  row.task = as_text(r[3]);
  row.report_id = as_text(r[4]);
  row.kind = as_text(r[5]);
  row.matched = static_cast<int>(as_int(r[6]));
  row.missing = static_cast<int>(as_int(r[7]));
  row.extra = static_cast<int>(as_int(r[8]));
  row.correct = as_int(r[9]) != 0;
  row.level = static_cast<int>(as_int(r[10]));
  row.at_ms = as_int(r[11]);
  row.answer = as_text(r[12]);
  // The shared columns fill 0 to 12; a query that appends r.model has it at 13. Without it, the
  // row's model is left as it was constructed.
  if (r.size() > 13) row.model = as_text(r[13]);
  return row;
}

// Expects name, model, level, is_open and sort_key in that order, as both tasks and find_task
// select them.
TaskRow task_of(const SqlRow& r) {
  TaskRow t;
  t.name = as_text(r[0]);
  t.model = as_text(r[1]);
  t.level = static_cast<int>(as_int(r[2]));
  t.open = as_int(r[3]) != 0;
  t.position = as_real(r[4]);
  return t;
}

// Expects id, class_code, name and pin_hash in that order; the join in student_of_token selects
// the same four.
StudentRow student_of(const SqlRow& r) {
  return {as_int(r[0]), as_text(r[1]), as_text(r[2]), as_text(r[3])};
}

// Implements the store on either database. Single statements go through run; methods whose steps
// must succeed or fail together open a transaction and use the connection passed to the body. Such
// a body must not call run or another method of the store: SQLite runs bodies on its one writing
// thread, which would then wait for itself.
class SqlStore : public Store {
 public:
  // The schema is brought up to date before any method can run; if that throws, no store comes
  // into being and the database is closed.
  explicit SqlStore(std::unique_ptr<SqlDb> db) : db_(std::move(db)) {
    migrate(*db_);
  }

  // One statement in a transaction of its own; a SELECT as a reader.
  std::vector<SqlRow> run(const std::string& sql,
                          const std::vector<SqlParam>& params = {}) {
    std::vector<SqlRow> rows;
    const auto body = [&](SqlConn& c) { rows = c.query(sql, params); };
    // Searching backwards from position 0 tests only the start of the text. A query that begins
    // otherwise, such as with WITH or a lower-case select, still works but takes the writer's
    // path.
    if (sql.rfind("SELECT ", 0) == 0) {
      db_->read(body);
    } else {
      db_->transaction(body);
    }
    return rows;
  }

  std::string password_hash() override {
    const auto rows =
        run("SELECT value FROM meta WHERE key = $1", {sql_text(PASSWORD_KEY)});
    return rows.empty() ? "" : as_text(rows[0][0]);
  }
  void set_password_hash(const std::string& hash) override {
    // The upsert covers both the first password and a change, so the key has at most one row.
    run("INSERT INTO meta (key, value) VALUES ($1, $2) ON CONFLICT (key) DO "
        "UPDATE SET value = excluded.value",
        {sql_text(PASSWORD_KEY), sql_text(hash)});
  }

  void add_session(const std::string& token_hash, const std::string& csrf,
                   std::int64_t expires_ms) override {
    run("INSERT INTO sessions (token_hash, csrf, expires_ms) VALUES ($1, $2, "
        "$3)",
        {sql_text(token_hash), sql_text(csrf), sql_int(expires_ms)});
  }
  // The expiry is part of the query, so an expired session counts as absent even before a purge
  // has removed it. With expires_ms at 1000, it is found at 999 and no longer at 1000.
  std::optional<std::string> session_csrf(const std::string& token_hash,
                                          std::int64_t now_ms) override {
    const auto rows = run(
        "SELECT csrf FROM sessions WHERE token_hash = $1 AND expires_ms > $2",
        {sql_text(token_hash), sql_int(now_ms)});
    if (rows.empty()) return std::nullopt;
    return as_text(rows[0][0]);
  }
  void remove_session(const std::string& token_hash) override {
    run("DELETE FROM sessions WHERE token_hash = $1", {sql_text(token_hash)});
  }

  void add_failure(const std::string& address, std::int64_t at_ms) override {
    run("INSERT INTO failures (address, at_ms) VALUES ($1, $2)",
        {sql_text(address), sql_int(at_ms)});
  }
  // The bound is exclusive: a failure exactly at since_ms is not counted. This is the counterpart
  // of purge, which removes those at or before its own bound.
  int failures_since(const std::string& address,
                     std::int64_t since_ms) override {
    const auto rows =
        run("SELECT COUNT(*) FROM failures WHERE address = $1 AND at_ms > $2",
            {sql_text(address), sql_int(since_ms)});
    // COUNT gives one row even when nothing matches, so the first row can be read without a check.
    return static_cast<int>(as_int(rows[0][0]));
  }

  // Removes both kinds of record in one transaction and gives the total: 3 expired sessions and 5
  // old failures make 8. The session test is the exact opposite of session_csrf's, so a session
  // still accepted at now_ms stays.
  int purge(std::int64_t now_ms, std::int64_t failures_before_ms) override {
    std::size_t gone = 0;
    db_->transaction([&](SqlConn& c) {
      // The SQL layer hands back rows, not a count of changes, so RETURNING 1 yields one row for
      // each deleted record to be counted.
      gone += c.query("DELETE FROM sessions WHERE expires_ms <= $1 RETURNING 1",
                      {sql_int(now_ms)})
                  .size();
      gone += c.query("DELETE FROM failures WHERE at_ms <= $1 RETURNING 1",
                      {sql_int(failures_before_ms)})
                  .size();
    });
    return static_cast<int>(gone);
  }

  // Returns false when the code is taken, leaving the existing class as it is. On a conflict
  // nothing is inserted, so RETURNING gives no row; the primary key decides between two callers
  // with the same code.
  bool add_class(const std::string& code, const std::string& name,
                 std::int64_t at_ms) override {
    return !run("INSERT INTO classes (code, name, created_ms) VALUES ($1, $2, "
                "$3) ON CONFLICT (code) DO NOTHING RETURNING code",
                {sql_text(code), sql_text(name), sql_int(at_ms)})
                .empty();
  }
  std::vector<ClassRow> classes() override {
    std::vector<ClassRow> out;
    // The code breaks ties between classes created in the same millisecond, which keeps the order
    // stable.
    for (const auto& r :
         run("SELECT code, name, created_ms FROM classes ORDER BY created_ms, "
             "code"))
      out.push_back({as_text(r[0]), as_text(r[1]), as_int(r[2])});
    return out;
  }
  std::optional<ClassRow> find_class(const std::string& code) override {
    const auto rows =
        run("SELECT code, name, created_ms FROM classes WHERE code = $1",
            {sql_text(code)});
    if (rows.empty()) return std::nullopt;
    return ClassRow{as_text(rows[0][0]), as_text(rows[0][1]),
                    as_int(rows[0][2])};
  }

  // Replaces the model of a task that exists, or adds the task; true means added. The class must
  // exist, because the foreign key rejects the insert otherwise.
  bool put_task(const std::string& code, const std::string& name,
                const std::string& model) override {
    bool added = false;
    db_->transaction([&](SqlConn& c) {
      const auto updated = c.query(
          "UPDATE tasks SET model = $3 WHERE class_code = $1 AND name = $2 "
          "RETURNING name",
          {sql_text(code), sql_text(name), sql_blob(model)});
      // The update touched the model alone, so a replaced task keeps its level, its open state and
      // its place in the list.
      if (!updated.empty()) return;
      // A new task goes to the end: after keys 1, 2 and 2.5 it gets 3.5, and in a class without
      // tasks COALESCE turns the missing maximum into 0, so it gets 1.
      const auto last = c.query(
          "SELECT COALESCE(MAX(sort_key), 0) FROM tasks WHERE class_code = $1",
          {sql_text(code)});
      // A new task starts at level 3 and open; patch_task changes these later.
      c.query(
          "INSERT INTO tasks (class_code, name, model, level, is_open, "
          "sort_key) VALUES ($1, $2, $3, 3, 1, $4)",
          {sql_text(code), sql_text(name), sql_blob(model),
           sql_real(as_real(last[0][0]) + 1)});
      added = true;
    });
    return added;
  }
  // Changes only the fields present in the patch: an absent one is bound as NULL, and COALESCE
  // then keeps the column. The result says whether the task exists, not whether a value changed,
  // so an empty patch on an existing task gives true.
  bool patch_task(const std::string& code, const std::string& name,
                  const TaskPatch& patch) override {
    // For open, the outer test asks whether the field is given and the inner one for its value:
    // closing a task must bind 0, since NULL would leave it open.
    return !run("UPDATE tasks SET level = COALESCE($3, level), is_open = "
                "COALESCE($4, is_open), sort_key = COALESCE($5, sort_key) "
                "WHERE class_code = $1 AND name = $2 RETURNING name",
                {sql_text(code), sql_text(name),
                 patch.level ? sql_int(*patch.level) : sql_null(),
                 patch.open ? sql_int(*patch.open ? 1 : 0) : sql_null(),
                 patch.position ? sql_real(*patch.position) : sql_null()})
                .empty();
  }
  // Reports hold the task's name as plain text without a foreign key, so they stay when the task
  // goes, and a new task of that name meets them again.
  bool delete_task(const std::string& code, const std::string& name) override {
    return !run("DELETE FROM tasks WHERE class_code = $1 AND name = $2 "
                "RETURNING name",
                {sql_text(code), sql_text(name)})
                .empty();
  }
  std::vector<TaskRow> tasks(const std::string& code) override {
    std::vector<TaskRow> out;
    // Two tasks may share a sort key, since patch_task sets any position; the name then decides.
    for (const auto& r :
         run("SELECT name, model, level, is_open, sort_key FROM tasks WHERE "
             "class_code = $1 ORDER BY sort_key, name",
             {sql_text(code)}))
      out.push_back(task_of(r));
    return out;
  }
  std::optional<TaskRow> find_task(const std::string& code,
                                   const std::string& name) override {
    const auto rows =
        run("SELECT name, model, level, is_open, sort_key FROM tasks WHERE "
            "class_code = $1 AND name = $2",
            {sql_text(code), sql_text(name)});
    if (rows.empty()) return std::nullopt;
    return task_of(rows[0]);
  }

  std::optional<StudentRow> find_student(const std::string& code,
                                         const std::string& name) override {
    const auto rows = run(
        "SELECT id, class_code, name, pin_hash FROM students WHERE class_code "
        "= $1 AND name = $2",
        {sql_text(code), sql_text(name)});
    if (rows.empty()) return std::nullopt;
    return student_of(rows[0]);
  }
  // Returns false when the class already has a student of that name, whose PIN hash is left alone.
  // The unique constraint settles two joins at the same moment: one of them gets the row.
  bool add_student(const std::string& code, const std::string& name,
                   const std::string& pin_hash) override {
    return !run("INSERT INTO students (class_code, name, pin_hash) VALUES "
                "($1, $2, $3) ON CONFLICT (class_code, name) DO NOTHING "
                "RETURNING id",
                {sql_text(code), sql_text(name), sql_text(pin_hash)})
                .empty();
  }
  // An unknown id matches no row and passes without an error.
  void set_pin_hash(std::int64_t student_id,
                    const std::string& pin_hash) override {
    run("UPDATE students SET pin_hash = $2 WHERE id = $1",
        {sql_int(student_id), sql_text(pin_hash)});
  }
  std::vector<StudentRow> students(const std::string& code) override {
    std::vector<StudentRow> out;
    for (const auto& r :
         run("SELECT id, class_code, name, pin_hash FROM students WHERE "
             "class_code = $1 ORDER BY name",
             {sql_text(code)}))
      out.push_back(student_of(r));
    return out;
  }
  // A student may have several tokens, as only the hash is unique; a hash stored twice makes the
  // insert throw.
  void add_token(const std::string& token_hash,
                 std::int64_t student_id) override {
    run("INSERT INTO tokens (token_hash, student_id) VALUES ($1, $2)",
        {sql_text(token_hash), sql_int(student_id)});
  }
  std::optional<StudentRow> student_of_token(
      const std::string& token_hash) override {
    const auto rows =
        run("SELECT s.id, s.class_code, s.name, s.pin_hash FROM tokens t JOIN "
            "students s ON s.id = t.student_id WHERE t.token_hash = $1",
            {sql_text(token_hash)});
    if (rows.empty()) return std::nullopt;
    return student_of(rows[0]);
  }

  // Stores a report once per student and report_id, so a client may send it again after a lost
  // answer. In both cases row is overwritten with what the database holds: a repeat gets the seq,
  // time and content of the first sending, not its own.
  AddOutcome add_report(std::int64_t student_id, ReportRow& row) override {
    AddOutcome outcome = AddOutcome::stored;
    db_->transaction([&](SqlConn& c) {
      const auto added = c.query(
          "INSERT INTO reports (student_id, report_id, task, kind, model, "
          "matched, missing, extra, correct, level, at_ms, answer) VALUES ($1, "
          "$2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12) ON CONFLICT "
          "(student_id, "
          "report_id) DO NOTHING RETURNING seq",
          {sql_int(student_id), sql_text(row.report_id), sql_text(row.task),
           sql_text(row.kind), sql_blob(row.model), sql_int(row.matched),
           sql_int(row.missing), sql_int(row.extra),
           sql_int(row.correct ? 1 : 0), sql_int(row.level), sql_int(row.at_ms),
           sql_text(row.answer)});
      // No returned seq means the pair was there already. On PostgreSQL such an attempt still uses
      // up a number, so seq gives an order but may have gaps.
      if (added.empty()) outcome = AddOutcome::repeated;
      // Read in the same transaction, which sees its own insert; this also fills in the class code
      // and the student's name, which the caller need not supply.
      const auto rows = c.query(
          std::string("SELECT ") + REPORT_COLUMNS +
              ", r.model FROM reports r JOIN students s ON s.id = "
              "r.student_id WHERE r.student_id = $1 AND r.report_id = $2",
          {sql_int(student_id), sql_text(row.report_id)});
      if (rows.empty()) throw StoreError("report vanished");
      row = report_of(rows[0]);
      // A repeat adds nothing to read, so it wakes nobody. The call belongs inside the transaction
      // because listeners are to wake only once it has committed.
      if (outcome == AddOutcome::stored) db_->notify_reports(c);
    });
    return outcome;
  }
  // Leaves the model out, unlike last_report and the row that add_report hands back.
  std::optional<ReportRow> find_report(std::int64_t student_id,
                                       const std::string& report_id) override {
    const auto rows =
        run(std::string("SELECT ") + REPORT_COLUMNS +
                " FROM reports r JOIN students s ON s.id = r.student_id "
                "WHERE r.student_id = $1 AND r.report_id = $2",
            {sql_int(student_id), sql_text(report_id)});
    if (rows.empty()) return std::nullopt;
    return report_of(rows[0]);
  }
  // Pages through reports with seq as the cursor: with 41, 43 and 44 stored, after_seq 40 and
  // limit 2 give 41 and 43, and the next call passes 43. Models are left out.
  std::vector<ReportRow> reports_after(const std::string& code,
                                       std::int64_t after_seq,
                                       int limit) override {
    std::vector<ReportRow> out;
    for (const auto& r :
         run(std::string("SELECT ") + REPORT_COLUMNS +
                 " FROM reports r JOIN students s ON s.id = r.student_id "
                 "WHERE r.seq > $1 AND ($2 = '' OR s.class_code = $2) ORDER "
                 "BY r.seq LIMIT $3",
             {sql_int(after_seq), sql_text(code), sql_int(limit)}))
      out.push_back(report_of(r));
    return out;
  }
  std::int64_t last_seq() override {
    // The aggregate gives one row even for an empty table, and COALESCE makes it 0, which lies
    // below the first seq. The value spans all classes.
    return as_int(run("SELECT COALESCE(MAX(seq), 0) FROM reports")[0][0]);
  }
  std::optional<ReportRow> last_report(const std::string& code,
                                       const std::string& student,
                                       const std::string& task,
                                       bool hand_ins_only) override {
    // With $4 at 0 the kind test is true for every row; with 1 only hand-ins remain. The latest is
    // the one with the highest seq, not the highest at_ms.
    const auto rows =
        run(std::string("SELECT ") + REPORT_COLUMNS +
                ", r.model FROM reports r JOIN students s ON s.id = "
                "r.student_id WHERE s.class_code = $1 AND s.name = $2 AND "
                "r.task = $3 AND ($4 = 0 OR r.kind = 'hand-in') ORDER BY "
                "r.seq DESC LIMIT 1",
            {sql_text(code), sql_text(student), sql_text(task),
             sql_int(hand_ins_only ? 1 : 0)});
    if (rows.empty()) return std::nullopt;
    return report_of(rows[0]);
  }
  // Oldest first and without the models, which last_report supplies for the newest one.
  std::vector<ReportRow> history(const std::string& code,
                                 const std::string& student,
                                 const std::string& task) override {
    std::vector<ReportRow> out;
    for (const auto& r :
         run(std::string("SELECT ") + REPORT_COLUMNS +
                 " FROM reports r JOIN students s ON s.id = r.student_id "
                 "WHERE s.class_code = $1 AND s.name = $2 AND r.task = $3 "
                 "ORDER BY r.seq",
             {sql_text(code), sql_text(student), sql_text(task)}))
      out.push_back(report_of(r));
    return out;
  }
  std::vector<ReportRow> last_hand_ins(const std::string& code) override {
    std::vector<ReportRow> out;
    // The inner query picks the highest hand-in seq for each student and task, and the outer one
    // fetches those rows with their models. If a student handed in 5 and 9 for a task and 12 is of
    // another kind, 9 is returned. A pair without a hand-in has no row.
    for (const auto& r :
         run(std::string("SELECT ") + REPORT_COLUMNS +
                 ", r.model FROM reports r JOIN students s ON s.id = "
                 "r.student_id WHERE s.class_code = $1 AND r.seq IN (SELECT "
                 "MAX(q.seq) FROM reports q JOIN students t ON t.id = "
                 "q.student_id WHERE t.class_code = $1 AND q.kind = "
                 "'hand-in' GROUP BY q.student_id, q.task) ORDER BY s.name, "
                 "r.task",
             {sql_text(code)}))
      out.push_back(report_of(r));
    return out;
  }

  // Returns when a newer report is there, when the counter moves or when the time is up, without
  // saying which. Since the report may belong to any class, the caller has to query again and be
  // ready to find nothing.
  void wait_for_reports(std::int64_t after_seq, int timeout_ms) override {
    // The counter must be read before the table. A report committed after the check then moves the
    // counter past seen and ends the wait at once; read in the other order, it could slip in
    // between and leave the caller asleep until the timeout.
    const std::uint64_t seen = db_->report_generation();
    if (last_seq() > after_seq) return;
    db_->wait_report_generation(seen, timeout_ms);
  }

 private:
  std::unique_ptr<SqlDb> db_;
};

}  // namespace

std::unique_ptr<Store> open_sqlite_store(const std::string& directory) {
  // SQLite creates the database file but not its folder. Missing parents are created too, and an
  // existing folder is no error.
  std::filesystem::create_directories(directory);
  return std::make_unique<SqlStore>(
      open_sqlite_db(directory + "/wireview-class.sqlite"));
}

std::unique_ptr<Store> open_postgres_store(const std::string& conninfo) {
  return std::make_unique<SqlStore>(open_postgres_db(conninfo));
}

}  // namespace wv::cls
