// PostgreSQL through libpq: a small pool of connections (one transaction
// each at a time) and one listening connection that turns the database's
// notifications into wake-ups, so that a report stored by any server
// process on the database reaches this process's listeners.
#include <libpq-fe.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "classroom/report_generation.h"
#include "classroom/sql_db.h"
#include "classroom/store.h"

namespace wv::cls {
namespace {

constexpr const char* CHANNEL = "wireview_reports";
constexpr unsigned BYTEA_OID = 17;
// How often the listener looks whether it is to stop.
constexpr int LISTEN_POLL_MS = 200;

struct PgResult {
  PGresult* r;
  ~PgResult() { PQclear(r); }
};

// A double as text that reads back as the same double.
std::string exact_text(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

PGconn* connect(const std::string& conninfo) {
  PGconn* c = PQconnectdb(conninfo.c_str());
  if (PQstatus(c) != CONNECTION_OK) {
    const std::string message = PQerrorMessage(c);
    PQfinish(c);
    throw StoreError("PostgreSQL: " + message);
  }
  // The server's notices ("already exists, skipping") are no news here.
  PQsetNoticeProcessor(
      c, [](void*, const char*) {}, nullptr);
  return c;
}

class PgConn : public SqlConn {
 public:
  explicit PgConn(PGconn* c) : c_(c) {}

  std::vector<SqlRow> query(const std::string& sql,
                            const std::vector<SqlParam>& params) override {
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size());
    std::vector<int> lengths(params.size()), formats(params.size());
    for (std::size_t i = 0; i < params.size(); ++i) {
      const SqlParam& p = params[i];
      switch (p.kind) {
        case SqlParam::Kind::null:
          values[i] = nullptr;
          continue;
        case SqlParam::Kind::integer:
          texts[i] = std::to_string(p.integer);
          break;
        case SqlParam::Kind::real:
          texts[i] = exact_text(p.real);
          break;
        case SqlParam::Kind::text:
        case SqlParam::Kind::blob:
          texts[i] = p.value;
          break;
      }
      values[i] = texts[i].data();
      lengths[i] = static_cast<int>(texts[i].size());
      formats[i] = p.kind == SqlParam::Kind::blob ? 1 : 0;
    }
    PgResult res{PQexecParams(c_, sql.c_str(), static_cast<int>(params.size()),
                              nullptr, values.data(), lengths.data(),
                              formats.data(), 0)};
    const ExecStatusType status = PQresultStatus(res.r);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
      throw StoreError(std::string("PostgreSQL: ") + PQerrorMessage(c_));
    std::vector<SqlRow> rows;
    const int n = PQntuples(res.r), cols = PQnfields(res.r);
    for (int r = 0; r < n; ++r) {
      SqlRow row;
      for (int c = 0; c < cols; ++c) {
        if (PQgetisnull(res.r, r, c)) {
          row.emplace_back(std::nullopt);
          continue;
        }
        const char* text = PQgetvalue(res.r, r, c);
        if (PQftype(res.r, c) == BYTEA_OID) {
          std::size_t size = 0;
          unsigned char* bytes = PQunescapeBytea(
              reinterpret_cast<const unsigned char*>(text), &size);
          row.emplace_back(std::string(reinterpret_cast<char*>(bytes), size));
          PQfreemem(bytes);
        } else {
          row.emplace_back(std::string(text, PQgetlength(res.r, r, c)));
        }
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  void exec(const char* sql) { query(sql, {}); }

 private:
  PGconn* c_;
};

class PostgresDb : public SqlDb {
 public:
  explicit PostgresDb(std::string conninfo) : conninfo_(std::move(conninfo)) {
    listener_conn_ = connect(conninfo_);
    PgConn(listener_conn_).exec("LISTEN wireview_reports");
    listener_ = std::thread([this] { listen_loop(); });
  }
  ~PostgresDb() override {
    stop_ = true;
    listener_.join();
    PQfinish(listener_conn_);
    for (PGconn* c : idle_) PQfinish(c);
  }

  Dialect dialect() const override { return Dialect::postgres; }

  void transaction(const std::function<void(SqlConn&)>& body) override {
    PGconn* c = acquire();
    PgConn conn(c);
    try {
      conn.exec("BEGIN");
      body(conn);
      conn.exec("COMMIT");
    } catch (...) {
      if (PQstatus(c) == CONNECTION_OK &&
          PQtransactionStatus(c) != PQTRANS_IDLE) {
        PQclear(PQexec(c, "ROLLBACK"));
      }
      release(c);
      throw;
    }
    release(c);
  }

  std::uint64_t report_generation() override { return generation_.value(); }
  void wait_report_generation(std::uint64_t seen, int timeout_ms) override {
    generation_.wait(seen, timeout_ms);
  }
  // Delivered by the database at the commit, to every listening process.
  void notify_reports(SqlConn& conn) override {
    conn.query("SELECT pg_notify($1, '')", {sql_text(CHANNEL)});
  }

 private:
  PGconn* acquire() {
    {
      std::lock_guard g(pool_mutex_);
      if (!idle_.empty()) {
        PGconn* c = idle_.back();
        idle_.pop_back();
        return c;
      }
    }
    return connect(conninfo_);
  }
  // A broken connection is dropped; the next transaction opens a new one.
  void release(PGconn* c) {
    if (PQstatus(c) != CONNECTION_OK) {
      PQfinish(c);
      return;
    }
    std::lock_guard g(pool_mutex_);
    idle_.push_back(c);
  }

  void wake() { generation_.advance(); }

  void listen_loop() {
    while (!stop_) {
      if (PQstatus(listener_conn_) != CONNECTION_OK) {
        // Lost: listen again on a new connection, and wake everyone so
        // that nothing sent in the gap waits for the next report.
        PQreset(listener_conn_);
        if (PQstatus(listener_conn_) == CONNECTION_OK) {
          PQclear(PQexec(listener_conn_, "LISTEN wireview_reports"));
          wake();
        } else {
          std::this_thread::sleep_for(
              std::chrono::milliseconds(LISTEN_POLL_MS));
        }
        continue;
      }
      pollfd fd{PQsocket(listener_conn_), POLLIN, 0};
      if (poll(&fd, 1, LISTEN_POLL_MS) <= 0) continue;
      PQconsumeInput(listener_conn_);
      bool any = false;
      while (PGnotify* n = PQnotifies(listener_conn_)) {
        any = true;
        PQfreemem(n);
      }
      if (any) wake();
    }
  }

  std::string conninfo_;
  std::mutex pool_mutex_;
  std::vector<PGconn*> idle_;
  PGconn* listener_conn_ = nullptr;
  std::thread listener_;
  std::atomic<bool> stop_{false};
  ReportGeneration generation_;
};

}  // namespace

std::unique_ptr<SqlDb> open_postgres_db(const std::string& conninfo) {
  return std::make_unique<PostgresDb>(conninfo);
}

}  // namespace wv::cls
