// The save's temporary files: never taken for a model, held by a lock while
// a save runs, and removed when a crash or a kill left them behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/machine/types.h"
#include "platform/services/disk.h"
#include "tests/platform/scratch_dir.h"

namespace wv {
namespace {

namespace fs = std::filesystem;

using SaveTemporaryTest = ScratchDirTest;

TEST(SaveTemporaryName, IsTheSavePrefixAndSixLettersOrDigits) {
  const struct {
    const char* name;
    bool temporary;
  } cases[] = {
      {".wvsave-AbC123", true},
      {".WVSAVE-abc123", true},
      {".wvsave-000000", true},
      {".wvsave-abc12", false},
      {".wvsave-abc1234", false},
      {".wvsave-abc_12", false},
      {"wvsave-abc1234", false},
      {".wvsave-", false},
      {"CUBE", false},
  };
  // Each refused name breaks one part of the pattern: five or seven characters after the dash, an
  // underscore among them, no leading dot, or nothing after the dash. "wvsave-abc1234" has the 14
  // characters of a proper temporary name, so a check of the length alone would let it through.
  for (const auto& c : cases)
    EXPECT_EQ(is_save_temporary(c.name), c.temporary) << c.name;
}

TEST_F(SaveTemporaryTest, LeftoverIsNeverListedOpenedOrDeleted) {
  put(".wvsave-AbC123", " 0   0   0   1 \r\n");
  put("CUBE");
  Disk disk(dir_.string());
  DirEntry entry;
  std::vector<std::string> found;
  // A return of 0 means that entry holds a name, and any other value ends the listing. The pattern
  // "*" would match the leftover too, so it has to be filtered out by its name.
  for (int rc = disk.find_first("*", 0x16, entry); rc == 0;
       rc = disk.find_next(entry))
    found.push_back(entry.name);
  EXPECT_EQ(found, std::vector<std::string>{"CUBE"});
  EXPECT_EQ(disk.find_first(".WVSAVE-ABC123", 0x16, entry), 2);
  EXPECT_EQ(disk.host_name_of(".wvsave-AbC123"), "");
  // The second spelling is not on the disk as such, but it must be refused just the same, and with
  // the error for a bad name rather than one for a missing file.
  for (const std::string name : {".wvsave-AbC123", ".WVSAVE-ABC123"}) {
    EXPECT_EQ(error_of([&] { disk.open_read(name); }), ERR_BAD_FILE_NAME);
    EXPECT_EQ(error_of([&] { disk.open_write(name); }), ERR_BAD_FILE_NAME);
    EXPECT_EQ(error_of([&] { disk.delete_file(name); }), ERR_BAD_FILE_NAME);
  }
  // The refused open_write and delete_file calls must not have touched the leftover.
  EXPECT_EQ(host_names(), (std::vector<std::string>{".wvsave-AbC123", "CUBE"}));
}

TEST_F(SaveTemporaryTest, OnlyUnlockedLeftoversOfTheProgramsOwnPatternGo) {
  put(".wvsave-AbC123");  // left by a killed save
  put(".wvsave-LOCKED");  // held by a save running now
  put(".WVSAVE-ABCDEF");  // not spelt as the program spells it
  put(".wvsave-abc12");   // not the pattern
  put("CUBE");
  // Both names fit the pattern, with six letters after the dash, so only their kind keeps them:
  // the clean-up takes regular files, not directories or symbolic links.
  fs::create_directory(dir_ / ".wvsave-dirdir");
  fs::create_symlink("CUBE", dir_ / ".wvsave-linkkk");
  // A flock lock belongs to the open file, not to the process. The lock held through this
  // descriptor therefore also stops a Disk in the same process that opens the file anew.
  const int held = ::open((dir_ / ".wvsave-LOCKED").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  Disk disk(dir_.string());
  // Each fault is set alone and cleared before the next, so each one by itself must stop the
  // clean-up. The result is the number of files removed, here 0.
  disk.set_protected(true);
  EXPECT_EQ(disk.remove_stale_temporaries(), 0);
  disk.set_protected(false);
  disk.set_out(true);
  EXPECT_EQ(disk.remove_stale_temporaries(), 0);
  disk.set_out(false);
  // Of the seven entries only .wvsave-AbC123 has the exact spelling, is a regular file and is not
  // locked.
  EXPECT_EQ(disk.remove_stale_temporaries(), 1);
  EXPECT_EQ(host_names(),
            (std::vector<std::string>{".WVSAVE-ABCDEF", ".wvsave-LOCKED",
                                      ".wvsave-abc12", ".wvsave-dirdir",
                                      ".wvsave-linkkk", "CUBE"}));
  ::close(held);
  // Closing the only descriptor of that open file released its lock, so .wvsave-LOCKED is now a
  // leftover like the first.
  EXPECT_EQ(disk.remove_stale_temporaries(), 1);  // the lock has gone
}

TEST_F(SaveTemporaryTest, RunningSaveKeepsItsFileFromAnotherCleanUp) {
  Disk saving(dir_.string());
  const std::string temporary = saving.open_write_temporary();
  saving.write_line("new");
  // The lock must outlast the closing of the file. If it ended here, the other disk's clean-up
  // would delete the finished text before it gets its final name.
  saving.close_file();  // closed, not yet published
  Disk other(dir_.string());
  EXPECT_EQ(other.remove_stale_temporaries(), 0);
  EXPECT_TRUE(saving.publish_no_replace(temporary, "m"));
  EXPECT_EQ(host_names(), std::vector<std::string>{"m"});
}

TEST_F(SaveTemporaryTest, NextSaveRemovesLeftovers) {
  put(".wvsave-AbC123");
  Disk disk(dir_.string());
  // Opening a temporary cleans up first, so the old leftover is gone while the new file already
  // exists.
  const std::string temporary = disk.open_write_temporary();
  EXPECT_NE(temporary, ".wvsave-AbC123");
  EXPECT_EQ(host_names(), std::vector<std::string>{temporary});
  disk.write_line("new");
  EXPECT_TRUE(disk.publish_no_replace(temporary, "m"));
  EXPECT_EQ(host_names(), std::vector<std::string>{"m"});
}

TEST_F(SaveTemporaryTest, RefusedOrFailedSaveLeavesNothing) {
  put("M");
  Disk disk(dir_.string());
  const std::string refused = disk.open_write_temporary();
  // M already exists and names are compared without regard to case, so m counts as taken. The test
  // never removes the refused temporary itself, yet it must be gone at the end.
  EXPECT_FALSE(disk.publish_no_replace(refused, "m"));
  const std::string failed = disk.open_write_temporary();
  disk.set_full(true);
  EXPECT_EQ(error_of([&] { disk.write_line("x"); }), ERR_DISK_FULL);
  // After a failed write the caller cleans up in two steps: it gives up the open file, then
  // removes the temporary by its name.
  disk.abandon_file();
  disk.remove_quietly(failed);
  EXPECT_EQ(host_names(), std::vector<std::string>{"M"});
}

}  // namespace
}  // namespace wv
