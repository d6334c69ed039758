// The copy of the sample models: every sample into the folder, never over
// a file of the same name in any case of its letters.
#include <gtest/gtest.h>

#include "desktop/sample_copy.h"
#include "tests/platform/scratch_dir.h"

namespace wv {
namespace {

class SampleCopyTest : public ScratchDirTest {};

TEST_F(SampleCopyTest, NeverReplacesAFileOfTheNameInAnyCase) {
  std::filesystem::create_directories(dir_ / "from");
  std::filesystem::create_directories(dir_ / "to");
  put("from/CUBE", "sample cube");
  put("from/WEDGE", "sample wedge");
  put("from/ﾊｺ", "sample box");
  std::filesystem::create_directories(dir_ / "from" / "folder");
  put("to/cube", "mine");
  const SampleCopyResult r =
      copy_samples((dir_ / "from").string(), (dir_ / "to").string());
  EXPECT_EQ(r.copied, 2);
  EXPECT_EQ(r.kept, 1);
  EXPECT_EQ(content("to/cube"), "mine");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "to" / "CUBE"));
  EXPECT_EQ(content("to/WEDGE"), "sample wedge");
  EXPECT_EQ(content("to/ﾊｺ"), "sample box");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "to" / "folder"));
  EXPECT_NE(r.report.find("left    CUBE"), std::string::npos);
  EXPECT_NE(r.report.find("copied  WEDGE"), std::string::npos);
}

TEST_F(SampleCopyTest, AFileThatCannotBeWrittenIsAFailureWithItsReason) {
  // A destination folder that is gone: every sample fails, none is
  // counted as left out or copied.
  std::filesystem::create_directories(dir_ / "from");
  put("from/CUBE", "sample cube");
  put("from/WEDGE", "sample wedge");
  const SampleCopyResult r =
      copy_samples((dir_ / "from").string(), (dir_ / "gone").string());
  EXPECT_EQ(r.copied, 0);
  EXPECT_EQ(r.kept, 0);
  EXPECT_EQ(r.failed, 2);
  EXPECT_EQ(r.failure, "No such file or directory");
  EXPECT_NE(r.report.find("failed  CUBE (No such file or directory)"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "gone"));
}

TEST_F(SampleCopyTest, InstalledSamplesComeFirst) {
  std::filesystem::create_directories(dir_ / "share" / "wireview" / "samples");
  std::filesystem::create_directories(dir_ / "bin");
  const std::string found = find_samples_dir((dir_ / "bin").string());
  EXPECT_EQ(std::filesystem::path(found),
            (dir_ / "share" / "wireview" / "samples").lexically_normal());
  // Not installed: the source checkout's folder.
  EXPECT_EQ(find_samples_dir((dir_ / "nowhere").string()),
            std::string(WV_SOURCE_SAMPLES_FOR_TESTS));
}

}  // namespace
}  // namespace wv
