// A new file written whole or not at all, as the save and the P key's
// drawing publish theirs: published under a free name, refused without a
// trace under a taken one, and no partial file after a disk error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/new_file.h"
#include "tests/platform/scratch_dir.h"

namespace wv {
namespace {

using NewFileTest = ScratchDirTest;

TEST_F(NewFileTest, IsPublishedWholeUnderAFreeName) {
  Disk disk(dir_.string());
  EXPECT_TRUE(write_new_file(disk, "CUBE",
                             [&] { disk.write_bytes("one\r\ntwo\r\n"); }));
  EXPECT_EQ(host_names(), std::vector<std::string>{"CUBE"});
  EXPECT_EQ(content("CUBE"), "one\r\ntwo\r\n");
}

TEST_F(NewFileTest, ATakenNameIsRefusedAndKeepsItsFile) {
  put("cube", "old");
  Disk disk(dir_.string());
  // The disk compares names without regard to case.
  EXPECT_FALSE(write_new_file(disk, "CUBE", [&] { disk.write_bytes("new"); }));
  EXPECT_EQ(host_names(), std::vector<std::string>{"cube"});
  EXPECT_EQ(content("cube"), "old");
}

TEST_F(NewFileTest, ADiskErrorGoesOnAndLeavesNothing) {
  Disk disk(dir_.string());
  const struct {
    const char* name;
    void (*fault)(Disk&);
    int error;
  } cases[] = {
      {"disk full while writing", [](Disk& d) { d.set_full(true); },
       ERR_DISK_FULL},
      {"a write of the caller's that fails",
       [](Disk&) { throw RunError(ERR_DISK_NOT_READY); }, ERR_DISK_NOT_READY},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(error_of([&] {
                write_new_file(disk, "CUBE", [&] {
                  disk.write_bytes("part");
                  c.fault(disk);
                  disk.write_bytes("rest");
                });
              }),
              c.error)
        << c.name;
    disk.set_full(false);
    EXPECT_EQ(host_names(), std::vector<std::string>{}) << c.name;
  }
  // The disk is usable again: the next file is written.
  EXPECT_TRUE(write_new_file(disk, "CUBE", [&] { disk.write_bytes("x"); }));
  EXPECT_EQ(host_names(), std::vector<std::string>{"CUBE"});
}

}  // namespace
}  // namespace wv
