#include "tests/class/test_databases.h"

#include <libpq-fe.h>
#include <sodium.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace wv::cls::test {

std::string fresh_folder() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "wvclass-test.XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
  return pattern;
}

std::string fresh_postgres_database() {
  const char* state = std::getenv("WV_PG_STATE");
  if (!state) throw std::runtime_error("WV_PG_STATE is not set");
  std::ifstream in(state);
  std::string folder, conninfo;
  std::getline(in, folder);
  std::getline(in, conninfo);
  if (conninfo.empty())
    throw std::runtime_error(std::string("no PostgreSQL server in ") + state);
  PGconn* c = PQconnectdb(conninfo.c_str());
  if (PQstatus(c) != CONNECTION_OK) {
    const std::string message = PQerrorMessage(c);
    PQfinish(c);
    throw std::runtime_error(message);
  }
  const std::string name = "wvt_" + std::to_string(randombytes_random());
  PGresult* r = PQexec(c, ("CREATE DATABASE " + name).c_str());
  const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
  PQclear(r);
  PQfinish(c);
  if (!ok) throw std::runtime_error("CREATE DATABASE failed");
  const std::string base = "/postgres?";
  return conninfo.replace(conninfo.find(base), base.size(), "/" + name + "?");
}

}  // namespace wv::cls::test
