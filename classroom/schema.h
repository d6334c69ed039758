// The database schema, the same for SQLite and PostgreSQL, as numbered
// migrations run in order at every start (each once, in one transaction).
#pragma once

#include "classroom/sql_db.h"

namespace wv::cls {

// The version the migrations lead to.
int schema_version();
// Runs the migrations the database lacks; several processes may start on
// one PostgreSQL database at once. Throws StoreError when the database is
// newer than this program.
void migrate(SqlDb& db);

}  // namespace wv::cls
