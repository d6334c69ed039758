// SQLite: one connection in WAL mode with synchronous=FULL, so that a
// commit that returned is on the disk; one transaction at a time.
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <vector>

#include "classroom/sql_db.h"
#include "classroom/store.h"

namespace wv::cls {
namespace {

// How long a statement waits for a lock held by another connection (a
// second process on the same file, or the tests' integrity check).
constexpr int BUSY_TIMEOUT_MS = 10000;

class SqliteConn : public SqlConn {
 public:
  explicit SqliteConn(sqlite3* db) : db_(db) {}

  std::vector<SqlRow> query(const std::string& sql,
                            const std::vector<SqlParam>& params) override {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
      fail("prepare");
    struct Finalize {
      sqlite3_stmt* s;
      ~Finalize() { sqlite3_finalize(s); }
    } finalize{stmt};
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
      if (rc != SQLITE_OK) fail("bind");
    }
    std::vector<SqlRow> rows;
    for (;;) {
      const int rc = sqlite3_step(stmt);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) fail("step");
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

  void exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
      fail(sql);
  }

  [[noreturn]] void fail(const std::string& what) {
    throw StoreError("SQLite " + what + ": " + sqlite3_errmsg(db_));
  }

 private:
  sqlite3* db_;
};

class SqliteDb : public SqlDb {
 public:
  explicit SqliteDb(const std::string& file) : file_(file) {
    if (sqlite3_open_v2(
            file.c_str(), &db_,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
            nullptr) != SQLITE_OK) {
      const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw StoreError("SQLite open " + file + ": " + message);
    }
    sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
    SqliteConn conn(db_);
    conn.exec("PRAGMA journal_mode=WAL");
    conn.exec("PRAGMA synchronous=FULL");
    conn.exec("PRAGMA foreign_keys=ON");
  }
  ~SqliteDb() override {
    for (sqlite3* r : readers_) sqlite3_close(r);
    sqlite3_close(db_);
  }

  Dialect dialect() const override { return Dialect::sqlite; }

  // Group commit: the transactions that arrive while one is being written
  // go into the next one together, each in a savepoint of its own, so one
  // fsync acknowledges them all. A body's failure rolls back its savepoint
  // only; a failed commit fails every body of the batch.
  void transaction(const std::function<void(SqlConn&)>& body) override {
    Pending me{&body, nullptr, false};
    std::unique_lock q(queue_mutex_);
    queue_.push_back(&me);
    while (!me.done) {
      if (leader_active_) {
        queue_done_.wait(q);
        continue;
      }
      leader_active_ = true;
      std::vector<Pending*> batch;
      batch.swap(queue_);
      q.unlock();
      run_batch(batch);
      q.lock();
      for (Pending* p : batch) p->done = true;
      leader_active_ = false;
      queue_done_.notify_all();
    }
    q.unlock();
    if (me.error) std::rethrow_exception(me.error);
  }

  void read(const std::function<void(SqlConn&)>& body) override {
    sqlite3* r = acquire_reader();
    SqliteConn conn(r);
    try {
      conn.exec("BEGIN");
      body(conn);
      conn.exec("COMMIT");
    } catch (...) {
      sqlite3_exec(r, "ROLLBACK", nullptr, nullptr, nullptr);
      release_reader(r);
      throw;
    }
    release_reader(r);
  }

  std::uint64_t report_generation() override {
    std::lock_guard g(wait_mutex_);
    return generation_;
  }
  void wait_report_generation(std::uint64_t seen, int timeout_ms) override {
    std::unique_lock g(wait_mutex_);
    changed_.wait_for(g, std::chrono::milliseconds(timeout_ms),
                      [&] { return generation_ != seen; });
  }
  void notify_reports(SqlConn&) override { notify_ = true; }

 private:
  struct Pending {
    const std::function<void(SqlConn&)>* body;
    std::exception_ptr error;
    bool done = false;
  };

  void run_batch(const std::vector<Pending*>& batch) {
    std::lock_guard lock(mutex_);
    SqliteConn conn(db_);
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
        sqlite3_exec(db_, "ROLLBACK TO one", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "RELEASE one", nullptr, nullptr, nullptr);
      }
      // An error such as a full disk may have ended the whole transaction:
      // then nothing of the batch is stored.
      if (sqlite3_get_autocommit(db_)) break;
    }
    std::exception_ptr failed;
    if (sqlite3_get_autocommit(db_)) {
      failed = std::make_exception_ptr(
          StoreError("SQLite: the transaction was rolled back"));
    } else {
      try {
        conn.exec("COMMIT");
      } catch (...) {
        failed = std::current_exception();
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      }
    }
    if (failed) {
      for (Pending* p : batch)
        if (!p->error) p->error = failed;
      return;
    }
    if (notify_) {
      std::lock_guard g(wait_mutex_);
      ++generation_;
      changed_.notify_all();
    }
  }

  sqlite3* acquire_reader() {
    {
      std::lock_guard g(readers_mutex_);
      if (!readers_.empty()) {
        sqlite3* r = readers_.back();
        readers_.pop_back();
        return r;
      }
    }
    sqlite3* r = nullptr;
    if (sqlite3_open_v2(file_.c_str(), &r,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      const std::string message = r ? sqlite3_errmsg(r) : "out of memory";
      sqlite3_close(r);
      throw StoreError("SQLite open " + file_ + ": " + message);
    }
    sqlite3_busy_timeout(r, BUSY_TIMEOUT_MS);
    return r;
  }
  void release_reader(sqlite3* r) {
    std::lock_guard g(readers_mutex_);
    readers_.push_back(r);
  }

  std::string file_;
  std::mutex queue_mutex_;
  std::condition_variable queue_done_;
  std::vector<Pending*> queue_;
  bool leader_active_ = false;
  std::mutex readers_mutex_;
  std::vector<sqlite3*> readers_;
  sqlite3* db_ = nullptr;
  std::mutex mutex_;
  bool notify_ = false;
  std::mutex wait_mutex_;
  std::condition_variable changed_;
  std::uint64_t generation_ = 0;
};

}  // namespace

std::unique_ptr<SqlDb> open_sqlite_db(const std::string& file) {
  return std::make_unique<SqliteDb>(file);
}

}  // namespace wv::cls
