// SQLite: one writing connection in WAL mode with synchronous=FULL, so that
// a commit that returned is on the disk, and reading connections beside it.
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "classroom/report_generation.h"
#include "classroom/sql_db.h"
#include "classroom/store.h"

namespace wv::cls {
namespace {

// How long a statement waits for a lock held by another connection (a
// second process on the same file, or the tests' integrity check).
constexpr int BUSY_TIMEOUT_MS = 10000;

// One SQLite connection with its prepared statements, kept for the
// connection's life: the server runs the same few statements again and
// again, and parsing them each time costs more than running them.
class Connection {
 public:
  Connection(const std::string& file, int flags) {
    if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw StoreError("SQLite open " + file + ": " + message);
    }
    sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
  }
  ~Connection() {
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  sqlite3* handle() const { return db_; }

  sqlite3_stmt* statement(const std::string& sql) {
    if (const auto found = statements_.find(sql); found != statements_.end())
      return found->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT,
                           &stmt, nullptr) != SQLITE_OK) {
      sqlite3_finalize(stmt);
      fail("prepare");
    }
    if (stmt == nullptr) fail("prepare: no statement in " + sql);
    statements_.emplace(sql, stmt);
    return stmt;
  }

  [[noreturn]] void fail(const std::string& what) const {
    throw StoreError("SQLite " + what + ": " + sqlite3_errmsg(db_));
  }

 private:
  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

class SqliteConn : public SqlConn {
 public:
  explicit SqliteConn(Connection& c) : c_(c) {}

  std::vector<SqlRow> query(const std::string& sql,
                            const std::vector<SqlParam>& params) override {
    sqlite3_stmt* stmt = c_.statement(sql);
    // Ready for the next use however this one ends; a statement left
    // unfinished would hold its transaction open.
    struct Reset {
      sqlite3_stmt* s;
      ~Reset() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
      }
    } reset{stmt};
    for (std::size_t i = 0; i < params.size(); ++i) {
      char name[24];
      std::snprintf(name, sizeof name, "$%zu", i + 1);
      const int index = sqlite3_bind_parameter_index(stmt, name);
      if (index == 0) continue;
      const SqlParam& p = params[i];
      int rc = SQLITE_OK;
      switch (p.kind) {
        case SqlParam::Kind::null:
          rc = sqlite3_bind_null(stmt, index);
          break;
        case SqlParam::Kind::text:
          rc = sqlite3_bind_text(stmt, index, p.value.data(),
                                 static_cast<int>(p.value.size()),
                                 SQLITE_TRANSIENT);
          break;
        case SqlParam::Kind::integer:
          rc = sqlite3_bind_int64(stmt, index, p.integer);
          break;
        case SqlParam::Kind::real:
          rc = sqlite3_bind_double(stmt, index, p.real);
          break;
        case SqlParam::Kind::blob:
          rc = sqlite3_bind_blob(stmt, index, p.value.data(),
                                 static_cast<int>(p.value.size()),
                                 SQLITE_TRANSIENT);
          break;
      }
      if (rc != SQLITE_OK) c_.fail("bind");
    }
    std::vector<SqlRow> rows;
    for (;;) {
      const int rc = sqlite3_step(stmt);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) c_.fail("step");
      SqlRow row;
      const int n = sqlite3_column_count(stmt);
      for (int c = 0; c < n; ++c) {
        if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
          row.emplace_back(std::nullopt);
          continue;
        }
        const void* data = sqlite3_column_blob(stmt, c);
        const int size = sqlite3_column_bytes(stmt, c);
        row.emplace_back(
            std::string(static_cast<const char*>(data), data ? size : 0));
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  void exec(const std::string& sql) { query(sql, {}); }

 private:
  Connection& c_;
};

// Before the first connection: the counters of SQLite's memory use take a
// lock that every connection shares on each allocation, which serialises
// the readers; the server never reads them.
void configure_sqlite_once() {
  static std::once_flag once;
  std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

class SqliteDb : public SqlDb {
 public:
  explicit SqliteDb(const std::string& file) : file_(file) {
    configure_sqlite_once();
    writer_ = std::make_unique<Connection>(
        file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
    SqliteConn conn(*writer_);
    conn.exec("PRAGMA journal_mode=WAL");
    conn.exec("PRAGMA synchronous=FULL");
    conn.exec("PRAGMA foreign_keys=ON");
    writer_thread_ = std::thread([this] { write_loop(); });
  }
  ~SqliteDb() override {
    {
      std::lock_guard q(queue_mutex_);
      stopping_ = true;
    }
    queue_changed_.notify_one();
    writer_thread_.join();
  }

  Dialect dialect() const override { return Dialect::sqlite; }

  // Group commit: one thread writes. The transactions that wait while it
  // writes go into its next transaction together, each in a savepoint of
  // its own, so one fsync makes them all durable; each caller returns
  // only after the commit of its batch. A body's failure rolls back its
  // savepoint only; a failed commit fails every body of the batch.
  void transaction(const std::function<void(SqlConn&)>& body) override {
    Pending me;
    me.body = &body;
    std::future<void> done = me.done.get_future();
    {
      std::lock_guard q(queue_mutex_);
      queue_.push_back(&me);
    }
    queue_changed_.notify_one();
    done.get();
  }

  void read(const std::function<void(SqlConn&)>& body) override {
    std::unique_ptr<Connection> r = acquire_reader();
    SqliteConn conn(*r);
    try {
      conn.exec("BEGIN");
      body(conn);
      conn.exec("COMMIT");
    } catch (...) {
      sqlite3_exec(r->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
      release_reader(std::move(r));
      throw;
    }
    release_reader(std::move(r));
  }

  std::uint64_t report_generation() override { return generation_.value(); }
  void wait_report_generation(std::uint64_t seen, int timeout_ms) override {
    generation_.wait(seen, timeout_ms);
  }
  // Only ever called by the writer thread, inside a batch.
  void notify_reports(SqlConn&) override { notify_ = true; }

 private:
  struct Pending {
    const std::function<void(SqlConn&)>* body = nullptr;
    std::exception_ptr error;
    std::promise<void> done;
  };

  void write_loop() {
    std::vector<Pending*> batch;
    for (;;) {
      {
        std::unique_lock q(queue_mutex_);
        queue_changed_.wait(q, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and nothing left to write
        batch.swap(queue_);
      }
      run_batch(batch);
      for (Pending* p : batch) {
        if (p->error) {
          p->done.set_exception(p->error);
        } else {
          p->done.set_value();
        }
      }
      batch.clear();
    }
  }

  void run_batch(const std::vector<Pending*>& batch) {
    sqlite3* db = writer_->handle();
    SqliteConn conn(*writer_);
    notify_ = false;
    try {
      conn.exec("BEGIN IMMEDIATE");
    } catch (...) {
      for (Pending* p : batch) p->error = std::current_exception();
      return;
    }
    for (Pending* p : batch) {
      try {
        conn.exec("SAVEPOINT one");
      } catch (...) {
        p->error = std::current_exception();
        continue;
      }
      try {
        (*p->body)(conn);
        conn.exec("RELEASE one");
      } catch (...) {
        p->error = std::current_exception();
        sqlite3_exec(db, "ROLLBACK TO one", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "RELEASE one", nullptr, nullptr, nullptr);
      }
      // An error such as a full disk may have ended the whole transaction:
      // then nothing of the batch is stored.
      if (sqlite3_get_autocommit(db)) break;
    }
    std::exception_ptr failed;
    if (sqlite3_get_autocommit(db)) {
      failed = std::make_exception_ptr(
          StoreError("SQLite: the transaction was rolled back"));
    } else {
      try {
        conn.exec("COMMIT");
      } catch (...) {
        failed = std::current_exception();
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      }
    }
    if (failed) {
      for (Pending* p : batch)
        if (!p->error) p->error = failed;
      return;
    }
    if (notify_) generation_.advance();
  }

  std::unique_ptr<Connection> acquire_reader() {
    {
      std::lock_guard g(readers_mutex_);
      if (!readers_.empty()) {
        std::unique_ptr<Connection> r = std::move(readers_.back());
        readers_.pop_back();
        return r;
      }
    }
    return std::make_unique<Connection>(
        file_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
  }
  void release_reader(std::unique_ptr<Connection> r) {
    std::lock_guard g(readers_mutex_);
    readers_.push_back(std::move(r));
  }

  std::string file_;
  // Used by the writer thread only (and the constructor before it starts).
  std::unique_ptr<Connection> writer_;
  bool notify_ = false;
  std::mutex queue_mutex_;
  std::condition_variable queue_changed_;
  std::vector<Pending*> queue_;
  bool stopping_ = false;
  std::mutex readers_mutex_;
  std::vector<std::unique_ptr<Connection>> readers_;
  ReportGeneration generation_;
  // Last: it starts when everything above is ready.
  std::thread writer_thread_;
};

}  // namespace

std::unique_ptr<SqlDb> open_sqlite_db(const std::string& file) {
  return std::make_unique<SqliteDb>(file);
}

}  // namespace wv::cls
