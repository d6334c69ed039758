// The error handler's messages: which error gets which message, and every
// text fits the box's cells with any error number put in.
#include <gtest/gtest.h>

#include "platform/machine/sjis.h"
#include "platform/machine/types.h"
#include "storage/disk_messages.h"

namespace wv {
namespace {

// Codes that are not disk errors must come back as an empty optional, so kind is compared as an
// optional and std::nullopt is an expected value like the rest. Missing files and missing paths
// share one class.
TEST(DiskErrorClass, EachDiskErrorHasItsMessageOthersNone) {
  const struct {
    int code;
    std::optional<DiskErrorClass> kind;
  } cases[] = {
      {ERR_DISK_NOT_READY, DiskErrorClass::NOT_READY},
      {ERR_DISK_FULL, DiskErrorClass::FULL},
      {ERR_PERMISSION_DENIED, DiskErrorClass::WRITE_PROTECTED},
      {ERR_FILE_NOT_FOUND, DiskErrorClass::NOT_FOUND},
      {ERR_PATH_NOT_FOUND, DiskErrorClass::NOT_FOUND},
      {ERR_STORAGE_TAKEN, DiskErrorClass::TAKEN},
      {ERR_PATH_ACCESS, DiskErrorClass::OTHER},
      {ERR_BAD_FILE_NAME, DiskErrorClass::OTHER},
      {ERR_INPUT_PAST_END, DiskErrorClass::OTHER},
      {ERR_DIVISION_BY_ZERO, std::nullopt},
      {ERR_OUT_OF_MEMORY, std::nullopt},
      {ERR_ILLEGAL_FUNCTION_CALL, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(disk_error_class(c.code), c.kind) << c.code;
}

TEST(DiskMessages, EveryClassHasOneMessage) {
  for (DiskErrorClass kind :
       {DiskErrorClass::NOT_READY, DiskErrorClass::FULL,
        DiskErrorClass::WRITE_PROTECTED, DiskErrorClass::NOT_FOUND,
        DiskErrorClass::OTHER}) {
    int count = 0;
    // The comparison adds 1 for each matching row. A second row of the same class makes the count
    // 2, which the lookup below could not show by itself.
    for (const DiskMessage& m : DISK_MESSAGES) count += m.kind == kind;
    EXPECT_EQ(count, 1) << static_cast<int>(kind);
    EXPECT_EQ(disk_message(kind).kind, kind);
  }
}

TEST(DiskMessages, EveryLineFillsTheBoxExactly) {
  for (const DiskMessage& m : DISK_MESSAGES) {
    // The width is measured in screen cells, not bytes, since a Japanese character takes several
    // bytes in UTF-8 but two cells when full-width.
    for (std::string_view text : {m.top, m.bottom}) {
      // Two-digit numbers are the disk's; the line is blanked to its end.
      EXPECT_EQ(text_cells(message_line(text, 75)), MESSAGE_CELLS) << text;
    }
  }
}

TEST(DiskMessages, TheNumberIsPutInForItsMark) {
  const std::string line =
      message_line(disk_message(DiskErrorClass::OTHER).top, 75);
  // Both checks are needed: the number must appear and the mark must be gone, so a number merely
  // added beside the mark fails.
  EXPECT_NE(line.find("75"), std::string::npos);
  EXPECT_EQ(line.find("{}"), std::string::npos);
}

TEST(DiskMessages, TheNoDiskMessageIsUnchanged) {
  const DiskMessage& m = disk_message(DiskErrorClass::NOT_READY);
  // The last blank is a full-width one and counts as two cells: 2 narrow blanks and 19 wide
  // characters make 2 + 38 = 40.
  EXPECT_EQ(m.top, "  フロッピーディスクが入っていません！　");
  EXPECT_EQ(m.bottom, "    ディスクを入れて、何かキーを押す。  ");
}

}  // namespace
}  // namespace wv
