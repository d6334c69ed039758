/*
 * Brings a database up to the schema this program works with. The migrations carry placeholders
 * that in_dialect fills in for the database at hand, and migrate runs those beyond the recorded
 * version, recording each as it goes. A migration's place in the list is its version, so new ones
 * belong at the end: a database that has run an entry does not run it again, and a later edit to
 * it would not arrive there.
 */
#include "classroom/schema.h"

#include <string>
#include <vector>

#include "classroom/store.h"

namespace wv::cls {
namespace {

// Written once for both databases: {SERIAL} is an ascending key, {BLOB}
// bytes, {REAL} a double.
const std::vector<std::vector<const char*>> MIGRATIONS = {
    // 1: the first schema.
    {
        "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
        "CREATE TABLE sessions (token_hash TEXT PRIMARY KEY, csrf TEXT NOT "
        "NULL, expires_ms BIGINT NOT NULL)",
        "CREATE TABLE failures (id {SERIAL}, address TEXT NOT NULL, at_ms "
        "BIGINT NOT NULL)",
        "CREATE INDEX failures_by_address ON failures (address, at_ms)",
        "CREATE TABLE classes (code TEXT PRIMARY KEY, name TEXT NOT NULL, "
        "created_ms BIGINT NOT NULL)",
        "CREATE TABLE tasks (class_code TEXT NOT NULL REFERENCES classes "
        "(code), name TEXT NOT NULL, model {BLOB} NOT NULL, level INTEGER NOT "
        "NULL, is_open INTEGER NOT NULL, sort_key {REAL} NOT NULL, PRIMARY "
        "KEY (class_code, name))",
        "CREATE TABLE students (id {SERIAL}, class_code TEXT NOT NULL "
        "REFERENCES classes (code), name TEXT NOT NULL, pin_hash TEXT NOT "
        "NULL, UNIQUE (class_code, name))",
        "CREATE TABLE tokens (token_hash TEXT PRIMARY KEY, student_id BIGINT "
        "NOT NULL REFERENCES students (id))",
        "CREATE TABLE reports (seq {SERIAL}, student_id BIGINT NOT NULL "
        "REFERENCES students (id), report_id TEXT NOT NULL, task TEXT NOT "
        "NULL, kind TEXT NOT NULL, model {BLOB} NOT NULL, matched INTEGER NOT "
        "NULL, missing INTEGER NOT NULL, extra INTEGER NOT NULL, correct "
        "INTEGER NOT NULL, level INTEGER NOT NULL, at_ms BIGINT NOT NULL, "
        "answer TEXT NOT NULL, UNIQUE (student_id, report_id))",
        "CREATE INDEX reports_by_task ON reports (student_id, task, seq)",
    },
};

std::string in_dialect(std::string sql, Dialect d) {
  // Searches from the start until the marker is gone, which ends because no replacement contains
  // its own marker. For SQLite, "id {SERIAL}" becomes "id INTEGER PRIMARY KEY AUTOINCREMENT".
  const auto replace = [&](const std::string& from, const std::string& to) {
    for (std::size_t at; (at = sql.find(from)) != std::string::npos;)
      sql.replace(at, from.size(), to);
  };
  const bool pg = d == Dialect::postgres;
  replace("{SERIAL}",
          pg ? "BIGSERIAL PRIMARY KEY" : "INTEGER PRIMARY KEY AUTOINCREMENT");
  replace("{BLOB}", pg ? "BYTEA" : "BLOB");
  replace("{REAL}", pg ? "DOUBLE PRECISION" : "REAL");
  return sql;
}

// Any number: it only has to be the same in every process.
constexpr int MIGRATION_LOCK = 0x77766373;

}  // namespace

int schema_version() { return static_cast<int>(MIGRATIONS.size()); }

void migrate(SqlDb& db) {
  db.transaction([&](SqlConn& c) {
    // PostgreSQL holds this lock until the transaction ends, so a second process waits here until
    // the first has committed or rolled back. It is taken before the table is created, since two
    // processes could collide on that too.
    if (db.dialect() == Dialect::postgres)
      c.query("SELECT pg_advisory_xact_lock($1)", {sql_int(MIGRATION_LOCK)});
    c.query(
        "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT "
        "NULL)",
        {});
    const auto rows = c.query("SELECT MAX(version) FROM schema_version", {});
    // MAX over an empty table gives one row holding NULL, which as_int reads as 0, so a new
    // database starts at the first migration.
    const int have = rows.empty() ? 0 : static_cast<int>(as_int(rows[0][0]));
    if (have > schema_version())
      throw StoreError("the database has schema version " +
                       std::to_string(have) + ", newer than this program's " +
                       std::to_string(schema_version()));
    // From 0, the first pass runs entry 0 and records version 1; from 1, nothing runs. A statement
    // that fails rolls back the earlier steps as well.
    for (int v = have; v < schema_version(); ++v) {
      for (const char* sql : MIGRATIONS[v])
        c.query(in_dialect(sql, db.dialect()), {});
      c.query("INSERT INTO schema_version (version) VALUES ($1)",
              {sql_int(v + 1)});
    }
  });
}

}  // namespace wv::cls
