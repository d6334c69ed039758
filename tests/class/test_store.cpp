// The storage suite, run against SQLite and against a real PostgreSQL
// server: the same expectations for both implementations.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "classroom/purge.h"
#include "classroom/secrets.h"
#include "classroom/store.h"
#include "tests/class/test_databases.h"

namespace wv::cls {
namespace {

// A text with every SQL metacharacter the tests put into each text field.
const std::string NASTY = "x'); DROP TABLE students; -- \"%_\\";

class StoreTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    init_secrets();
    if (GetParam() == "sqlite") {
      folder_ = test::fresh_folder();
      target_ = folder_;
    } else {
      target_ = test::fresh_postgres_database();
    }
    store_ = open();
  }
  void TearDown() override {
    store_.reset();
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  std::unique_ptr<Store> open() {
    return GetParam() == "sqlite" ? open_sqlite_store(target_)
                                  : open_postgres_store(target_);
  }
  std::int64_t student(const std::string& code, const std::string& name) {
    store_->add_student(code, name, "pin");
    return store_->find_student(code, name)->id;
  }
  static ReportRow report(const std::string& id, const std::string& task,
                          const std::string& kind, int matched) {
    ReportRow r;
    r.report_id = id;
    r.task = task;
    r.kind = kind;
    r.model = std::string("model\0\x82\xa0", 8) + id;
    r.matched = matched;
    r.missing = 1;
    r.extra = 2;
    r.level = 3;
    r.at_ms = 1000 + matched;
    r.answer = "{\"stored\":true}";
    return r;
  }

  std::string folder_, target_;
  std::unique_ptr<Store> store_;
};

TEST_P(StoreTest, ReopeningKeepsEverythingAndRunsNoMigrationTwice) {
  store_->set_password_hash("hash");
  ASSERT_TRUE(store_->add_class("ABCDEF", "1-A", 5));
  store_.reset();
  store_ = open();
  EXPECT_EQ(store_->password_hash(), "hash");
  ASSERT_EQ(store_->classes().size(), 1u);
  EXPECT_EQ(store_->classes()[0].name, "1-A");
}

TEST_P(StoreTest, ClassCodesAreUnique) {
  EXPECT_TRUE(store_->add_class("ABCDEF", "one", 1));
  EXPECT_FALSE(store_->add_class("ABCDEF", "two", 2));
  EXPECT_TRUE(store_->add_class("GHJKMN", NASTY, 3));
  const auto all = store_->classes();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].name, "one");
  EXPECT_EQ(all[1].name, NASTY);
  EXPECT_FALSE(store_->find_class("abcdef"));
}

TEST_P(StoreTest, TasksKeepTheirSettingsWhenPutAgain) {
  store_->add_class("ABCDEF", "c", 1);
  const std::string bytes("1 2 3\r\n\0\x83\x4a\xff", 11);
  EXPECT_TRUE(store_->put_task("ABCDEF", "b", bytes));
  EXPECT_TRUE(store_->put_task("ABCDEF", NASTY, "m2"));
  auto tasks = store_->tasks("ABCDEF");
  ASSERT_EQ(tasks.size(), 2u);
  // New tasks: open, level 3, behind the others.
  EXPECT_EQ(tasks[0].name, "b");
  EXPECT_EQ(tasks[0].model, bytes);
  EXPECT_TRUE(tasks[0].open);
  EXPECT_EQ(tasks[0].level, 3);
  EXPECT_LT(tasks[0].position, tasks[1].position);

  TaskPatch patch;
  patch.level = 1;
  EXPECT_TRUE(store_->patch_task("ABCDEF", "b", patch));
  patch = {};
  patch.open = false;
  patch.position = 99.5;
  EXPECT_TRUE(store_->patch_task("ABCDEF", "b", patch));
  EXPECT_FALSE(store_->patch_task("ABCDEF", "none", patch));
  EXPECT_FALSE(store_->put_task("ABCDEF", "b", "new bytes"));
  const auto b = store_->find_task("ABCDEF", "b");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->model, "new bytes");
  EXPECT_EQ(b->level, 1);
  EXPECT_FALSE(b->open);
  EXPECT_DOUBLE_EQ(b->position, 99.5);
  tasks = store_->tasks("ABCDEF");
  EXPECT_EQ(tasks[0].name, NASTY);  // b went behind it

  EXPECT_TRUE(store_->delete_task("ABCDEF", NASTY));
  EXPECT_FALSE(store_->delete_task("ABCDEF", NASTY));
  EXPECT_EQ(store_->tasks("ABCDEF").size(), 1u);
}

TEST_P(StoreTest, StudentsAndTokens) {
  store_->add_class("ABCDEF", "c", 1);
  store_->add_class("GHJKMN", "d", 1);
  EXPECT_TRUE(store_->add_student("ABCDEF", NASTY, "h1"));
  EXPECT_FALSE(store_->add_student("ABCDEF", NASTY, "h2"));
  EXPECT_TRUE(store_->add_student("GHJKMN", NASTY, "h3"));
  const auto s = store_->find_student("ABCDEF", NASTY);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->pin_hash, "h1");
  store_->add_token("t1", s->id);
  store_->add_token("t2", s->id);
  EXPECT_EQ(store_->student_of_token("t2")->id, s->id);
  EXPECT_FALSE(store_->student_of_token("t3"));
  store_->set_pin_hash(s->id, "");
  EXPECT_EQ(store_->find_student("ABCDEF", NASTY)->pin_hash, "");
  EXPECT_EQ(store_->students("ABCDEF").size(), 1u);
}

TEST_P(StoreTest, ReportIdsArePerStudentAndStoredOnce) {
  store_->add_class("ABCDEF", "c", 1);
  const auto a = student("ABCDEF", "a"), b = student("ABCDEF", "b");
  ReportRow first = report(NASTY, "t", "check", 5);
  EXPECT_EQ(store_->add_report(a, first), AddOutcome::stored);
  ReportRow again = report(NASTY, "t", "hand-in", 7);
  EXPECT_EQ(store_->add_report(a, again), AddOutcome::repeated);
  // The first report comes back, not the second.
  EXPECT_EQ(again.matched, 5);
  EXPECT_EQ(again.kind, "check");
  EXPECT_EQ(again.model, first.model);
  EXPECT_EQ(again.seq, first.seq);
  ReportRow other = report(NASTY, "t", "check", 6);
  EXPECT_EQ(store_->add_report(b, other), AddOutcome::stored);
  EXPECT_NE(other.seq, first.seq);
  EXPECT_EQ(store_->reports_after("ABCDEF", 0, 100).size(), 2u);
  EXPECT_EQ(store_->find_report(a, NASTY)->matched, 5);
  EXPECT_FALSE(store_->find_report(a, "other"));
}

TEST_P(StoreTest, ReportQueries) {
  store_->add_class("ABCDEF", "c", 1);
  store_->add_class("GHJKMN", "d", 1);
  const auto a = student("ABCDEF", "a"), x = student("GHJKMN", "x");
  ReportRow r;
  for (auto [id, task, kind, m] : {std::tuple{"1", "t", "check", 1},
                                   {"2", "t", "hand-in", 2},
                                   {"3", "t", "check", 3},
                                   {"4", "u", "hand-in", 4},
                                   {"5", "t", "hand-in", 5},
                                   {"6", "t", "check", 6}}) {
    r = report(id, task, kind, m);
    store_->add_report(a, r);
  }
  r = report("1", "t", "hand-in", 9);
  store_->add_report(x, r);

  const auto all = store_->reports_after("ABCDEF", 0, 100);
  ASSERT_EQ(all.size(), 6u);
  for (std::size_t i = 1; i < all.size(); ++i)
    EXPECT_LT(all[i - 1].seq, all[i].seq);
  EXPECT_TRUE(all[0].model.empty());  // left out
  EXPECT_EQ(all[0].student, "a");
  EXPECT_EQ(all[0].class_code, "ABCDEF");
  EXPECT_EQ(store_->reports_after("ABCDEF", all[3].seq, 100).size(), 2u);
  EXPECT_EQ(store_->reports_after("ABCDEF", 0, 2).size(), 2u);
  EXPECT_EQ(store_->reports_after("", 0, 100).size(), 7u);
  EXPECT_EQ(store_->last_seq(), r.seq);

  EXPECT_EQ(store_->last_report("ABCDEF", "a", "t", false)->matched, 6);
  const auto hand_in = store_->last_report("ABCDEF", "a", "t", true);
  EXPECT_EQ(hand_in->matched, 5);
  EXPECT_EQ(hand_in->model, report("5", "", "", 0).model);
  EXPECT_FALSE(store_->last_report("ABCDEF", "a", "v", false));
  EXPECT_EQ(store_->history("ABCDEF", "a", "t").size(), 5u);

  const auto last = store_->last_hand_ins("ABCDEF");
  ASSERT_EQ(last.size(), 2u);
  EXPECT_EQ(last[0].task, "t");
  EXPECT_EQ(last[0].matched, 5);
  EXPECT_EQ(last[1].task, "u");
}

TEST_P(StoreTest, SessionsExpireAndFailuresCountInTheirWindow) {
  store_->add_session("h", "csrf", 1000);
  EXPECT_EQ(store_->session_csrf("h", 999), "csrf");
  EXPECT_FALSE(store_->session_csrf("h", 1000));
  EXPECT_FALSE(store_->session_csrf("other", 0));
  store_->remove_session("h");
  EXPECT_FALSE(store_->session_csrf("h", 0));

  for (int t : {10, 20, 30}) store_->add_failure("10.0.0.1", t);
  store_->add_failure(NASTY, 40);
  EXPECT_EQ(store_->failures_since("10.0.0.1", 15), 2);
  EXPECT_EQ(store_->failures_since("10.0.0.1", 0), 3);
  EXPECT_EQ(store_->failures_since(NASTY, 0), 1);
}

// The purge takes what can never count again and keeps the rest.
TEST_P(StoreTest, PurgeRemovesExpiredSessionsAndOldFailuresOnly) {
  store_->add_session("expired", "a", 1000);
  store_->add_session("at-now", "b", 5000);
  store_->add_session("live", "c", 9000);
  for (int t : {100, 2000, 2001, 4000}) store_->add_failure("10.0.0.1", t);
  store_->add_failure(NASTY, 1500);
  // Now 5000, the failures' window starts after 2000: two sessions and
  // three failures go.
  EXPECT_EQ(store_->purge(5000, 2000), 5);
  EXPECT_EQ(store_->session_csrf("live", 0), "c");
  EXPECT_FALSE(store_->session_csrf("expired", 0));
  EXPECT_FALSE(store_->session_csrf("at-now", 0));
  EXPECT_EQ(store_->failures_since("10.0.0.1", 0), 2);
  EXPECT_EQ(store_->failures_since(NASTY, 0), 0);
  EXPECT_EQ(store_->purge(5000, 2000), 0);
}

// The server's purger: at once, then at every interval.
TEST_P(StoreTest, PurgerRunsAtStartAndPeriodically) {
  std::atomic<std::int64_t> now{5000};
  store_->add_session("expired", "a", 1000);
  {
    Purger purger(
        *store_, [&now] { return now.load(); }, std::chrono::milliseconds(20));
    EXPECT_FALSE(store_->session_csrf("expired", 0));  // gone at start
    store_->add_session("later", "b", 6000);
    now = 7000;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (store_->session_csrf("later", 0) &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(store_->session_csrf("later", 0));
  }
}

// A listener wakes within the event deadline when a report is stored by
// this store or (PostgreSQL) by another server process's store.
TEST_P(StoreTest, ListenersWakeWhenAReportIsStored) {
  store_->add_class("ABCDEF", "c", 1);
  const auto a = student("ABCDEF", "a");
  std::unique_ptr<Store> second = GetParam() == "postgres" ? open() : nullptr;
  Store& writer = second ? *second : *store_;
  const std::int64_t seen = store_->last_seq();
  auto waited = std::async(std::launch::async, [&] {
    const auto start = std::chrono::steady_clock::now();
    store_->wait_for_reports(seen, 10000);
    return std::chrono::steady_clock::now() - start;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ReportRow r = report("1", "t", "check", 1);
  writer.add_report(a, r);
  EXPECT_LT(waited.get(), std::chrono::seconds(2));
  // Nothing new: the wait lasts its time.
  const auto start = std::chrono::steady_clock::now();
  store_->wait_for_reports(store_->last_seq(), 300);
  EXPECT_GE(std::chrono::steady_clock::now() - start,
            std::chrono::milliseconds(250));
}

// Many hand-ins at once from many threads: each stored exactly once.
TEST_P(StoreTest, ConcurrentReportsAreEachStoredOnce) {
  store_->add_class("ABCDEF", "c", 1);
  constexpr int STUDENTS = 8, REPORTS = 10;
  std::vector<std::int64_t> ids;
  for (int s = 0; s < STUDENTS; ++s) {
    std::string name = "s";
    name += std::to_string(s);
    ids.push_back(student("ABCDEF", name));
  }
  std::vector<std::thread> threads;
  for (int s = 0; s < STUDENTS; ++s)
    threads.emplace_back([&, s] {
      for (int k = 0; k < REPORTS; ++k) {
        // Every report twice, as an outbox that lost the answer would.
        for (int twice = 0; twice < 2; ++twice) {
          ReportRow r = report(std::to_string(k), "t", "hand-in", k);
          store_->add_report(ids[s], r);
        }
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(store_->reports_after("ABCDEF", 0, 1000).size(),
            static_cast<std::size_t>(STUDENTS * REPORTS));
}

INSTANTIATE_TEST_SUITE_P(Databases, StoreTest,
                         ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

// The SQLite file is in WAL mode (the journal mode is kept in the file).
TEST(SqliteStore, UsesWriteAheadLogging) {
  const std::string folder = test::fresh_folder();
  { auto store = open_sqlite_store(folder); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder + "/wireview-class.sqlite").c_str(), &db),
            SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
               "wal");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace wv::cls
