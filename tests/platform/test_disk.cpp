// The disk: MS-DOS name matching and directory search on a host
// directory, the number reader, the scripted faults, the no-replace save
// and the mapping of host errors to error numbers.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/machine/types.h"
#include "platform/services/disk.h"
#include "tests/platform/scratch_dir.h"

namespace wv {
namespace {

namespace fs = std::filesystem;

// Runs a Disk on the scratch directory and compares what it reports with what the host really
// holds. Most tests put files there, construct the Disk on dir_, call it, and check results, error
// numbers or the files left behind. The Disk keeps the open file between calls, so an open comes
// before reads and writes, and written data are checked after the file is closed. search walks one
// find_first and find_next sequence to its end and marks directories with a trailing slash.
class DiskTest : public ScratchDirTest {
 protected:
  std::vector<std::string> search(Disk& disk, const std::string& pattern,
                                  std::uint8_t mask = 0x16) {
    std::vector<std::string> found;
    DirEntry entry;
    for (int rc = disk.find_first(pattern, mask, entry); rc == 0;
         rc = disk.find_next(entry)) {
      found.push_back(entry.name +
                      ((entry.attribute & ATTR_DIRECTORY) ? "/" : ""));
    }
    return found;
  }
};

TEST_F(DiskTest, OpensNamesWithoutRegardToCase) {
  put("cube", "7\r\n");
  Disk disk(dir_.string());
  disk.open_read("CUBE");
  float value = 0;
  ASSERT_TRUE(disk.read_number(value));
  EXPECT_EQ(value, 7.0f);
  disk.close_file();
  // The lookup answers with the host's spelling, and with an empty string instead of an error when
  // nothing matches.
  EXPECT_EQ(disk.host_name_of("Cube"), "cube");
  EXPECT_EQ(disk.host_name_of("sphere"), "");
}

TEST_F(DiskTest, ExactSpellingIsPreferredAndTheChoiceIsStable) {
  put("Cube", "1");
  put("CUBE", "2");
  Disk disk(dir_.string());
  EXPECT_EQ(disk.host_name_of("Cube"), "Cube");
  EXPECT_EQ(disk.host_name_of("CUBE"), "CUBE");
  // Neither spelling is exact here. CUBE comes first as in byte order, where 'U' (0x55) is below
  // 'u' (0x75).
  EXPECT_EQ(disk.host_name_of("cube"), "CUBE");  // first in search order
}

TEST_F(DiskTest, FilesAreFoundBeforeDirectoriesOfTheSameName) {
  fs::create_directory(dir_ / "AAA");
  put("aaa", "1");
  Disk disk(dir_.string());
  // Byte order alone would pick AAA, and opening that directory would fail although a usable file
  // exists.
  EXPECT_EQ(disk.host_name_of("Aaa"), "aaa");
}

TEST_F(DiskTest, WritingReplacesTheFileOfThatNameInAnyCase) {
  put("MODEL", "old");
  Disk disk(dir_.string());
  disk.open_write("model");
  disk.write_line(" 1   2 ");
  disk.close_file();
  // The existing spelling is kept. Creating "model" beside it would leave two files that differ
  // only in case on a case-sensitive host.
  EXPECT_EQ(host_names(), std::vector<std::string>{"MODEL"});
  // Blanks go out unchanged, write_line adds CR LF, and nothing of the old content remains.
  EXPECT_EQ(content("MODEL"), " 1   2 \r\n");
}

TEST_F(DiskTest, DeletesWithoutRegardToCase) {
  put("Model", "x");
  Disk disk(dir_.string());
  disk.delete_file("MODEL");
  EXPECT_TRUE(host_names().empty());
  EXPECT_EQ(error_of([&] { disk.delete_file("MODEL"); }), ERR_FILE_NOT_FOUND);
}

TEST_F(DiskTest, SearchForNamesWithoutExtensionFlagsDirectories) {
  put("cube", "");
  put("Box", "");
  put("cube.dat", "");
  // Named like the temporary file of a save in progress, which must not show up in a listing.
  put(".wvsave-abc123", "");
  put("ﾀﾞﾐｰ.dat", "");
  fs::create_directory(dir_ / "parts");
  Disk disk(dir_.string());
  EXPECT_EQ(search(disk, "*."),
            (std::vector<std::string>{"Box", "cube", "parts/"}));
  // Without the directory bit in the mask only files are found.
  EXPECT_EQ(search(disk, "*.", 0x00),
            (std::vector<std::string>{"Box", "cube"}));
}

TEST_F(DiskTest, SearchEndsWithFileNotFoundOrNoMoreFiles) {
  put("a", "");
  Disk disk(dir_.string());
  DirEntry entry;
  // A search without a match returns a code and does not throw: 2 when the first call finds
  // nothing, 18 once the matches run out, and 18 again on each further call here.
  EXPECT_EQ(disk.find_first("*.dxf", 0x16, entry), 2);
  ASSERT_EQ(disk.find_first("*.", 0x16, entry), 0);
  EXPECT_EQ(entry.name, "a");
  EXPECT_EQ(entry.attribute & ATTR_DIRECTORY, 0);
  EXPECT_EQ(disk.find_next(entry), 18);
  EXPECT_EQ(disk.find_next(entry), 18);
}

// The order of found matters, since the vectors are compared element by element.
struct PatternCase {
  const char* pattern;
  std::vector<std::string> found;
};

// Adds the parameter through WithParamInterface because DiskTest already derives from
// ::testing::Test; TestWithParam would bring in a second Test base.
class DiskPatterns : public DiskTest,
                     public ::testing::WithParamInterface<PatternCase> {};

TEST_P(DiskPatterns, MatchLikeMsDos) {
  for (const char* name : {"CUBE", "cube2", "cone.dxf", "CAP.DXF", "c", "tube"})
    put(name, "");
  Disk disk(dir_.string());
  EXPECT_EQ(search(disk, GetParam().pattern), GetParam().found)
      << GetParam().pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DiskPatterns,
    ::testing::Values(
        PatternCase{"*.", {"c", "CUBE", "cube2", "tube"}},
        PatternCase{"*", {"c", "CAP.DXF", "cone.dxf", "CUBE", "cube2", "tube"}},
        PatternCase{"*.*",
                    {"c", "CAP.DXF", "cone.dxf", "CUBE", "cube2", "tube"}},
        PatternCase{"*.DXF", {"CAP.DXF", "cone.dxf"}},
        PatternCase{"c*.", {"c", "CUBE", "cube2"}},
        PatternCase{"?UBE", {"CUBE", "tube"}},
        PatternCase{"cube?", {"CUBE", "cube2"}},  // '?' may match nothing
        PatternCase{"CUBE", {"CUBE"}},
        PatternCase{"c???.*", {"c", "CAP.DXF", "cone.dxf", "CUBE"}},
        PatternCase{"sphere", {}}));

TEST_F(DiskTest, ReadsNumbersAcrossBlanksCommasAndLineEnds) {
  put("m", " 1,2\r\n\r\n  -3\n.5 -.5,1.5E+07 1E-03 +4 1e-45\r\n");
  Disk disk(dir_.string());
  disk.open_read("m");
  std::vector<float> values;
  float v = 0;
  while (disk.read_number(v)) values.push_back(v);
  // 1e-45 is below the normal float range and rounds to the smallest subnormal. It still counts as
  // a number, unlike the 1e99 of the next test.
  EXPECT_EQ(values, (std::vector<float>{1, 2, -3, .5f, -.5f, 1.5e7f, 1e-3f, 4,
                                        1e-45f}));
  EXPECT_TRUE(disk.at_end());
}

TEST_F(DiskTest, TextIsNotANumberAndIsConsumed) {
  put("m", "12abc 5 inf nan 1e99 x");
  Disk disk(dir_.string());
  disk.open_read("m");
  float v = -1;
  // The whole token 12abc is refused and consumed. Neither a 12 nor the rest is left over, so the
  // next read gives 5.
  EXPECT_FALSE(disk.read_number(v));
  ASSERT_TRUE(disk.read_number(v));
  EXPECT_EQ(v, 5.0f);
  EXPECT_FALSE(disk.read_number(v));  // inf
  EXPECT_FALSE(disk.read_number(v));  // nan
  EXPECT_FALSE(disk.read_number(v));  // out of range
  // A false result alone does not mean the end of the file; at_end tells bad text from no more
  // text.
  EXPECT_FALSE(disk.at_end());
  EXPECT_FALSE(disk.read_number(v));  // x
  EXPECT_TRUE(disk.at_end());
  EXPECT_FALSE(disk.read_number(v));
  // Failed reads leave the variable as it was, so v still holds the last good value.
  EXPECT_EQ(v, 5.0f);
}

TEST_F(DiskTest, AtEndLooksAheadWithoutConsuming) {
  put("m", "1 \r\n\r\n  title line\r\n");
  Disk disk(dir_.string());
  disk.open_read("m");
  float v = 0;
  ASSERT_TRUE(disk.read_number(v));
  // read_number stops right behind the digit, so the blank after the 1 belongs to the rest of the
  // line.
  EXPECT_EQ(disk.read_line(), " ");
  // To find the title, at_end has to look past an empty line. The next read_line must still return
  // that empty line.
  EXPECT_FALSE(disk.at_end());
  EXPECT_EQ(disk.read_line(), "");
  EXPECT_EQ(disk.read_line(), "  title line");
  EXPECT_TRUE(disk.at_end());
  EXPECT_EQ(error_of([&] { disk.read_line(); }), ERR_INPUT_PAST_END);
}

TEST_F(DiskTest, ControlZEndsTheText) {
  // The blank after \x1a also ends the hex escape, which would otherwise take the 3 as another
  // digit. That 3 lies behind the end mark and is not read.
  put("m", "1 2\r\n\x1a 3\r\n");
  Disk disk(dir_.string());
  disk.open_read("m");
  float v = 0;
  EXPECT_TRUE(disk.read_number(v));
  EXPECT_TRUE(disk.read_number(v));
  EXPECT_TRUE(disk.at_end());
  EXPECT_FALSE(disk.read_number(v));
}

// A name that stands for a FIFO when it is opened (a listed file replaced
// after the list was read): refused at once. A regression blocks here for
// good (until the test's time limit).
TEST_F(DiskTest, AFifoIsRefusedWithoutWaiting) {
  // Opening a FIFO normally waits for a partner at the other end, and no other process opens this
  // one.
  ASSERT_EQ(::mkfifo((dir_ / "m1").c_str(), 0644), 0);
  Disk disk(dir_.string());
  EXPECT_EQ(error_of([&] { disk.open_read("M1"); }), ERR_PATH_ACCESS);
  EXPECT_EQ(error_of([&] { disk.open_write("m1"); }), ERR_PATH_ACCESS);
  // Nothing is left open, and the disk goes on working.
  float v = 0;
  // Reading with no file open gives false and raises no error.
  EXPECT_FALSE(disk.read_number(v));
  put("m2", "4");
  disk.open_read("m2");
  ASSERT_TRUE(disk.read_number(v));
  EXPECT_EQ(v, 4.0f);
}

// A sparse file of 8 GB is one endless token of NUL bytes: the reader
// gives up after the longest number text instead of reading it all.
TEST_F(DiskTest, AnEndlessTokenIsGarbageAndNotReadToItsEnd) {
  put("big", "1 2 ");
  // Growing the file with truncate writes no data, and the added bytes read as NUL. The LL suffix
  // is needed because 8 << 30 does not fit in a 32-bit int.
  ASSERT_EQ(::truncate((dir_ / "big").c_str(), 8LL << 30), 0);
  Disk disk(dir_.string());
  disk.open_read("big");
  float v = 0;
  ASSERT_TRUE(disk.read_number(v));
  ASSERT_TRUE(disk.read_number(v));
  EXPECT_EQ(v, 2.0f);
  EXPECT_FALSE(disk.at_end());  // the token is data until it is read
  EXPECT_FALSE(disk.read_number(v));
  // One failed read gives up the whole remainder, so a caller looping until at_end stops here.
  EXPECT_TRUE(disk.at_end());
  EXPECT_FALSE(disk.read_number(v));
  disk.close_file();
}

TEST_F(DiskTest, NumberTextsUpToTheLimitAreStillRead) {
  const std::string fifteen = std::string(62, '0') + "15";  // 64 bytes
  // The second token has 65 bytes, one over the limit. The 7 behind it is a valid number but is
  // not delivered, because passing the limit discards the rest of the file and not just the token.
  put("m", fifteen + " " + fifteen + "1 7");
  Disk disk(dir_.string());
  disk.open_read("m");
  float v = 0;
  ASSERT_TRUE(disk.read_number(v));
  EXPECT_EQ(v, 15.0f);
  EXPECT_FALSE(disk.read_number(v));  // 65 bytes: the rest is garbage
  EXPECT_FALSE(disk.read_number(v));
  EXPECT_TRUE(disk.at_end());
}

TEST_F(DiskTest, AMegabyteOfBlanksIsGarbage) {
  // 2 << 20 makes 2097152 blanks, more than the reader is willing to skip. Unlike the endless
  // token, which is data until it is read, such a run already counts as the end, and the 2 is not
  // reached.
  put("m", "1" + std::string(2 << 20, ' ') + "2");
  Disk disk(dir_.string());
  disk.open_read("m");
  float v = 0;
  ASSERT_TRUE(disk.read_number(v));
  EXPECT_TRUE(disk.at_end());
  EXPECT_FALSE(disk.read_number(v));
}

TEST_F(DiskTest, LongLinesComeIn255BytePieces) {
  put("m", std::string(600, 'a') + "\r\nend\r\n");
  Disk disk(dir_.string());
  disk.open_read("m");
  EXPECT_EQ(disk.read_line(), std::string(255, 'a'));
  EXPECT_EQ(disk.read_line(), std::string(255, 'a'));
  // 600 is 255 + 255 + 90. The last piece takes the line end with it, so "end" follows without an
  // empty line between.
  EXPECT_EQ(disk.read_line(), std::string(90, 'a'));
  EXPECT_EQ(disk.read_line(), "end");
  EXPECT_TRUE(disk.at_end());
}

TEST_F(DiskTest, DiskOutFailsEveryOperation) {
  put("m", "1");
  Disk disk(dir_.string());
  disk.set_out(true);
  DirEntry entry;
  for (const auto& operation : std::vector<std::function<void()>>{
           [&] { disk.open_read("m"); }, [&] { disk.open_write("n"); },
           [&] { disk.delete_file("m"); },
           [&] { disk.find_first("*.", 0x16, entry); },
           [&] { disk.open_write_temporary(); },
           [&] { disk.host_name_of("m"); }}) {
    EXPECT_EQ(error_of(operation), ERR_DISK_NOT_READY);
  }
  disk.set_out(false);
  disk.open_read("m");
  // Taking the disk out also affects a file that is already open: the next read fails.
  disk.set_out(true);
  float v = 0;
  EXPECT_EQ(error_of([&] { disk.read_number(v); }), ERR_DISK_NOT_READY);
  // host_names bypasses the Disk, so it works while the disk is out. It shows that the refused
  // opens created nothing and the refused delete removed nothing.
  EXPECT_EQ(host_names(), std::vector<std::string>{"m"});
}

TEST_F(DiskTest, WriteProtectionRefusesWritesCreatesAndDeletes) {
  put("m", "1");
  Disk disk(dir_.string());
  disk.set_protected(true);
  EXPECT_EQ(error_of([&] { disk.open_write("n"); }), ERR_PERMISSION_DENIED);
  EXPECT_EQ(error_of([&] { disk.delete_file("m"); }), ERR_PERMISSION_DENIED);
  EXPECT_EQ(error_of([&] { disk.open_write_temporary(); }),
            ERR_PERMISSION_DENIED);
  disk.open_read("m");  // reading still works
  disk.close_file();
  EXPECT_EQ(host_names(), std::vector<std::string>{"m"});
}

TEST_F(DiskTest, FullDiskTakesNoByteButEmptyFilesComeAndGo) {
  Disk disk(dir_.string());
  disk.set_full(true);
  // Creating and deleting an empty file needs no room for data, so both succeed on a full disk.
  disk.open_write("ﾀﾞﾐｰ.dat");
  disk.close_file();
  EXPECT_EQ(content("ﾀﾞﾐｰ.dat"), "");
  disk.delete_file("ﾀﾞﾐｰ.dat");
  disk.open_write("m");
  // Even an empty line needs two bytes for CR LF. This scripted fault shows at the write itself,
  // whereas a real full device may show only at close_file.
  EXPECT_EQ(error_of([&] { disk.write_line(""); }), ERR_DISK_FULL);
  disk.close_file();
  EXPECT_EQ(content("m"), "");
}

TEST_F(DiskTest, SavePublishesOnlyUnderAFreeName) {
  put("CUBE", "mine");
  Disk disk(dir_.string());
  const std::string temporary = disk.open_write_temporary();
  // rfind with position 0 can match only at the start, so this tests for the prefix.
  EXPECT_EQ(temporary.rfind(".wvsave-", 0), 0u) << temporary;
  disk.write_line("new");
  disk.close_file();
  // The temporary file is on the host at this point, but the search leaves it out.
  EXPECT_EQ(search(disk, "*."), std::vector<std::string>{"CUBE"});
  // "cube" is taken by CUBE, as names are compared without case. The refusal also removes the
  // temporary file, so nothing is left to clean up.
  EXPECT_FALSE(disk.publish_no_replace(temporary, "cube"));
  EXPECT_EQ(host_names(), std::vector<std::string>{"CUBE"});
  EXPECT_EQ(content("CUBE"), "mine");

  const std::string second = disk.open_write_temporary();
  EXPECT_NE(second, "");
  disk.write_line("new");
  EXPECT_TRUE(disk.publish_no_replace(second, "cone"));  // closes the file
  // host_names sorts by byte value, so the capital C (0x43) comes before the small c (0x63).
  EXPECT_EQ(host_names(), (std::vector<std::string>{"CUBE", "cone"}));
  EXPECT_EQ(content("cone"), "new\r\n");
}

TEST_F(DiskTest, TemporaryNamesAreUnique) {
  Disk disk(dir_.string());
  const std::string a = disk.open_write_temporary();
  disk.close_file();
  // The first file still exists, closed, while the second name is chosen.
  const std::string b = disk.open_write_temporary();
  disk.close_file();
  EXPECT_NE(a, b);
  disk.remove_quietly(a);
  disk.remove_quietly(b);
  disk.remove_quietly(b);  // already gone: no error
  EXPECT_TRUE(host_names().empty());
}

TEST_F(DiskTest, HostErrorsBecomeErrorNumbers) {
  fs::create_directory(dir_ / "sub");
  Disk disk(dir_.string());
  EXPECT_EQ(error_of([&] { disk.open_read("nothing"); }), ERR_FILE_NOT_FOUND);
  // The directory is found without regard to case, so the error is one of access and not "file not
  // found".
  EXPECT_EQ(error_of([&] { disk.open_read("SUB"); }), ERR_PATH_ACCESS);
  EXPECT_EQ(error_of([&] { disk.open_write("sub"); }), ERR_PATH_ACCESS);
  EXPECT_EQ(error_of([&] { disk.delete_file("sub"); }), ERR_PATH_ACCESS);
  EXPECT_EQ(error_of([&] { disk.open_write(""); }), ERR_BAD_FILE_NAME);
  // The directory sub exists, yet a name with a separator is refused, which keeps the names within
  // the Disk's one directory.
  EXPECT_EQ(error_of([&] { disk.open_write("sub/x"); }), ERR_BAD_FILE_NAME);
  // 300 bytes exceed the 255 that Linux allows for a file name.
  EXPECT_EQ(error_of([&] { disk.open_write(std::string(300, 'a')); }),
            ERR_BAD_FILE_NAME);
  // A device that is always full: the error surfaces when the data go out.
  Disk dev("/dev");
  dev.open_write("full");
  dev.write_line("x");
  // /dev/full accepts the open but refuses data. The short line is still buffered when write_line
  // returns, so close_file has to report the failed flush or the loss would go unnoticed.
  EXPECT_EQ(error_of([&] { dev.close_file(); }), ERR_DISK_FULL);
}

TEST_F(DiskTest, OpenFilesCloseWhenTheDiskGoes) {
  {
    // The inner block destroys the Disk without a close_file, so its destructor has to write out
    // the buffered line before the check below.
    Disk disk(dir_.string());
    disk.open_write("m");
    disk.write_line("1");
  }
  EXPECT_EQ(content("m"), "1\r\n");
}

}  // namespace
}  // namespace wv
