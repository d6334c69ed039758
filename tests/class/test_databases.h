// The databases the class server's tests run against: a fresh SQLite
// folder, or a fresh database on the PostgreSQL server that the test
// command started (tests/class/pg-cluster; its state file in WV_PG_STATE).
#pragma once

#include <string>

namespace wv::cls::test {

// A new empty folder under the system's temporary folder.
std::string fresh_folder();
// The connection string of a new empty database; fails the test program
// when no server was started for it.
std::string fresh_postgres_database();

}  // namespace wv::cls::test
