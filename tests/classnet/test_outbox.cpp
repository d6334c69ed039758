// The outbox of the class client: reports kept in order across runs until
// removed, each under its own id; a damaged line is no report; the row's
// texts cut to the cells left; names as one path segment.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "classnet/class_row.h"
#include "classnet/http.h"
#include "classnet/outbox.h"

namespace wv::net {
namespace {

namespace fs = std::filesystem;

class OutboxFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("wv-outbox-" + std::to_string(std::random_device{}()));
    path_ = (dir_ / "wireview" / "class-outbox").string();
  }
  void TearDown() override { fs::remove_all(dir_); }
  static QueuedReport report(const std::string& id, const std::string& task) {
    // A task name with a tab and a blank, a model with a line end: the
    // fields keep every byte.
    return {id, "http://127.0.0.1:9", "tok\"en", task, "hand-in", "AAAA\nBB"};
  }
  fs::path dir_;
  std::string path_;
};

TEST_F(OutboxFile, KeepsReportsInOrderUntilRemovedAcrossRuns) {
  {
    Outbox box(path_);
    EXPECT_TRUE(box.all().empty());
    ASSERT_TRUE(box.add(report("a1", "one\ttab")));
    ASSERT_TRUE(box.add(report("b2", "two words")));
    ASSERT_TRUE(box.add(report("c3", "ｶﾀﾞｲ1")));
  }
  // Another run of the program finds them, oldest first.
  Outbox box(path_);
  std::vector<QueuedReport> all = box.all();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].id, "a1");
  EXPECT_EQ(all[0].task, "one\ttab");
  EXPECT_EQ(all[1].task, "two words");
  EXPECT_EQ(all[2].task, "ｶﾀﾞｲ1");
  EXPECT_EQ(all[2].model, "AAAA\nBB");
  EXPECT_EQ(all[2].token, "tok\"en");
  ASSERT_TRUE(box.remove("b2"));
  all = box.all();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].id, "a1");
  EXPECT_EQ(all[1].id, "c3");
  // Only the user reads it: it holds the student's token.
  EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(OutboxFile, ADamagedLineIsNoReport) {
  Outbox box(path_);
  ASSERT_TRUE(box.add(report("a1", "t")));
  {
    std::ofstream out(path_, std::ios::app | std::ios::binary);
    out << "not base64\tat all\n"
        << "YQ==\tYQ==\n";  // cut short
  }
  ASSERT_EQ(box.all().size(), 1u);
  ASSERT_TRUE(box.add(report("b2", "t")));
  EXPECT_EQ(box.all().size(), 2u);
}

TEST_F(OutboxFile, NoFolderNoOutbox) {
  // The folder cannot be made under a file.
  fs::create_directories(dir_);
  std::ofstream(dir_ / "wireview") << "a file";
  Outbox box(path_);
  EXPECT_FALSE(box.add(report("a1", "t")));
  EXPECT_TRUE(box.all().empty());
}

TEST(ReportIds, FreshAndServerShaped) {
  // The server takes 1 to 100 printable ASCII characters without a blank.
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    const std::string id = new_report_id();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 100u);
}

TEST(ReportModel, Base64AsRfc4648) {
  // RFC 4648, section 10.
  EXPECT_EQ(base64_of(""), "");
  EXPECT_EQ(base64_of("f"), "Zg==");
  EXPECT_EQ(base64_of("foob"), "Zm9vYg==");
  EXPECT_EQ(base64_of("foobar"), "Zm9vYmFy");
}

TEST(PathSegment, NamesBecomeOneSegment) {
  EXPECT_EQ(path_segment("two words"), "two%20words");
  EXPECT_EQ(path_segment("a/b"), "a%2Fb");
  EXPECT_EQ(path_segment("ｶ"), "%EF%BD%B6");
}

TEST(RowText, CutToTheCellsLeft) {
  // Column 75 leaves 6 cells: a double-width character is not split.
  EXPECT_EQ(fitted("abcdefgh", 75), "abcdef");
  EXPECT_EQ(fitted("ab課題", 76), "ab課");
  EXPECT_EQ(fitted("ｶﾀﾞｲ", 78), "ｶﾀﾞ");
}

}  // namespace
}  // namespace wv::net
