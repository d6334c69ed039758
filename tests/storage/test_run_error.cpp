// The error handler: the message box of each disk error, in the place and
// colours of the no-disk message, held until a key; no message for the
// program's other run-time errors.
#include <gtest/gtest.h>

#include <memory>

#include "storage/file_screens.h"
#include "tests/support/rig.h"

namespace wv {
namespace {

using test::Rig;

TEST(RunError, EveryDiskErrorShowsItsMessageInTheBox) {
  const struct {
    int code;
    const char* top;
    const char* bottom;
  } cases[] = {
      {71, "  フロッピーディスクが入っていません！　",
       "    ディスクを入れて、何かキーを押す。  "},
      {61, "        ディスクがいっぱいです！        ",
       "     空きを作って、何かキーを押す。     "},
      {70, "  ディスクかファイルが保護されています！",
       "     保護を外して、何かキーを押す。     "},
      {53, "  ファイルかフォルダが見つかりません！  ",
       "            何かキーを押す。            "},
      {76, "  ファイルかフォルダが見つかりません！  ",
       "            何かキーを押す。            "},
      {75, "    ディスクのエラーです！（番号 75）   ",
       "            何かキーを押す。            "},
  };
  for (const auto& c : cases) {
    auto rig = std::make_unique<Rig>();
    rig->backend.press(test::char_key('Q'));
    handle_run_error(rig->app, c.code);
    EXPECT_EQ(rig->app.st.files.error_code, c.code);
    for (int row : {13, 16}) {
      EXPECT_EQ(rig->text(row, 20, 42), std::string(42, ' ')) << c.code;
      EXPECT_EQ(rig->sys.screen.cell(row, 20).colour, 7) << c.code;
    }
    EXPECT_EQ(rig->text(14, 21, 40), c.top) << c.code;
    EXPECT_EQ(rig->text(15, 21, 40), c.bottom) << c.code;
    EXPECT_EQ(rig->sys.screen.cell(14, 23).colour, 7) << c.code;
    EXPECT_EQ(rig->sys.screen.cell(15, 33).colour, 6) << c.code;
    // The wait ended on the key, which stays for the caller.
    EXPECT_EQ(rig->sys.read_key(), 'Q') << c.code;
  }
}

TEST(RunError, OtherRunTimeErrorsHaveNoMessage) {
  for (int code : {5, 7, 11}) {
    auto rig = std::make_unique<Rig>();
    handle_run_error(rig->app, code);
    EXPECT_EQ(rig->app.st.files.error_code, code);
    for (int row = 1; row <= 25; ++row)
      EXPECT_EQ(rig->text(row, 1, 80), std::string(80, ' ')) << code;
  }
}

}  // namespace
}  // namespace wv
