// The SQLite connection's group commit: transactions that arrive together
// share one commit, but each stays whole or absent on its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <thread>

#include "classroom/sql_db.h"
#include "classroom/store.h"
#include "tests/class/test_databases.h"

namespace wv::cls {
namespace {

TEST(SqliteGroupCommit, AFailingTransactionTakesOnlyItsOwnChangesBack) {
  const std::string folder = test::fresh_folder();
  {
    auto db = open_sqlite_db(folder + "/t.sqlite");
    db->transaction([](SqlConn& c) {
      c.query("CREATE TABLE t (k INTEGER PRIMARY KEY, v TEXT)", {});
    });
    constexpr int THREADS = 16, EACH = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
      threads.emplace_back([&, t] {
        for (int i = 0; i < EACH; ++i) {
          const int k = t * EACH + i;
          try {
            db->transaction([&](SqlConn& c) {
              // Two statements: both or neither.
              c.query("INSERT INTO t (k, v) VALUES ($1, 'a')",
                      {sql_int(2 * k)});
              c.query("INSERT INTO t (k, v) VALUES ($1, 'b')",
                      {sql_int(2 * k + 1)});
              if (k % 3 == 0) throw std::runtime_error("refused");
            });
            EXPECT_NE(k % 3, 0);
          } catch (const std::runtime_error& e) {
            EXPECT_EQ(k % 3, 0) << e.what();
          }
        }
      });
    for (auto& t : threads) t.join();
    std::vector<SqlRow> rows;
    db->read([&](SqlConn& c) { rows = c.query("SELECT k FROM t", {}); });
    int expected = 0;
    for (int k = 0; k < THREADS * EACH; ++k) expected += k % 3 == 0 ? 0 : 2;
    EXPECT_EQ(static_cast<int>(rows.size()), expected);
    for (const SqlRow& r : rows) EXPECT_NE(as_int(r[0]) / 2 % 3, 0);
  }
  std::filesystem::remove_all(folder);
}

// The connections keep their statements prepared: a statement used again
// must start afresh each time, also after it failed, and must hold no
// transaction open between uses.
TEST(SqliteConnection, StatementsUsedAgainSeeEachCommitAndOutliveAFailure) {
  const std::string folder = test::fresh_folder();
  {
    auto db = open_sqlite_db(folder + "/t.sqlite");
    db->transaction([](SqlConn& c) {
      c.query("CREATE TABLE t (k INTEGER PRIMARY KEY)", {});
    });
    const auto insert = [&](int k) {
      db->transaction([&](SqlConn& c) {
        c.query("INSERT INTO t (k) VALUES ($1)", {sql_int(k)});
      });
    };
    const auto count = [&](SqlDb& on) {
      std::vector<SqlRow> rows;
      on.read(
          [&](SqlConn& c) { rows = c.query("SELECT COUNT(*) FROM t", {}); });
      return as_int(rows[0][0]);
    };
    // Another connection to the file, as a second process would have.
    auto other = open_sqlite_db(folder + "/t.sqlite");
    for (int k = 0; k < 3; ++k) {
      insert(k);
      EXPECT_EQ(count(*db), k + 1);
      EXPECT_EQ(count(*other), k + 1);
    }
    EXPECT_THROW(insert(0), StoreError);  // the key is taken
    insert(10);
    EXPECT_EQ(count(*db), 4);
    EXPECT_EQ(count(*other), 4);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace wv::cls
