// The small SQL layer the store is written on: parameterised statements
// only, rows of texts (and bytes for blob columns), one transaction at a
// time per connection. SQLite and PostgreSQL implement it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wv::cls {

struct SqlParam {
  enum class Kind { null, text, integer, real, blob } kind = Kind::null;
  std::string value;
  std::int64_t integer = 0;
  double real = 0;
};

SqlParam sql_text(std::string s);
SqlParam sql_int(std::int64_t v);
SqlParam sql_real(double v);
SqlParam sql_blob(std::string bytes);
SqlParam sql_null();

using SqlRow = std::vector<std::optional<std::string>>;

enum class Dialect { sqlite, postgres };

// One connection inside a transaction. Parameters are written $1, $2, …
class SqlConn {
 public:
  virtual ~SqlConn() = default;
  virtual std::vector<SqlRow> query(const std::string& sql,
                                    const std::vector<SqlParam>& params) = 0;
};

class SqlDb {
 public:
  virtual ~SqlDb() = default;
  virtual Dialect dialect() const = 0;
  // Runs body inside BEGIN … COMMIT (rolled back when it throws); a failed
  // commit throws StoreError.
  virtual void transaction(const std::function<void(SqlConn&)>& body) = 0;
  // A transaction that only reads: it may run beside the others (SQLite
  // readers do not wait for the writer in WAL mode).
  virtual void read(const std::function<void(SqlConn&)>& body) {
    transaction(body);
  }
  // Blocks until notify_reports was called (here or, for PostgreSQL, by
  // any process on the database) after the generation was read, or
  // timeout_ms passed.
  virtual std::uint64_t report_generation() = 0;
  virtual void wait_report_generation(std::uint64_t seen, int timeout_ms) = 0;
  // Inside a transaction that stored a report: wake the listeners once it
  // has committed.
  virtual void notify_reports(SqlConn& conn) = 0;
};

std::unique_ptr<SqlDb> open_sqlite_db(const std::string& file);
std::unique_ptr<SqlDb> open_postgres_db(const std::string& conninfo);

// Column helpers: a missing value reads as 0 / "".
std::int64_t as_int(const std::optional<std::string>& v);
double as_real(const std::optional<std::string>& v);
std::string as_text(const std::optional<std::string>& v);

}  // namespace wv::cls
