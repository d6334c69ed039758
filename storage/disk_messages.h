// The messages of the error handler: one per class of disk error, shown in
// the box of the no-disk message (two lines of MESSAGE_CELLS cells at rows
// 14 and 15). Errors that are not disk errors (a division by zero) have no
// message.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wv {

enum class DiskErrorClass {
  NOT_READY,        // 71: no disk in the drive
  FULL,             // 61
  WRITE_PROTECTED,  // 70: write-protected disk, directory or file
  NOT_FOUND,        // 53, 76: a file or the directory itself has gone
  OTHER,            // any other disk error, shown with its number
};

// Cells of each line of a message; every text of the table fits them.
constexpr int MESSAGE_CELLS = 40;
// Stands for the error number in a message text.
constexpr std::string_view ERROR_NUMBER_MARK = "{}";

struct DiskMessage {
  DiskErrorClass kind;
  std::string_view top;     // row 14, colour 7
  std::string_view bottom;  // row 15, colour 6
};

// Every message text in one place, in Japanese as the program's own texts.
// The no-disk message is the PC-98 one, blanks included.
inline constexpr DiskMessage DISK_MESSAGES[] = {
    {DiskErrorClass::NOT_READY, "  フロッピーディスクが入っていません！　",
     "    ディスクを入れて、何かキーを押す。  "},
    {DiskErrorClass::FULL, "        ディスクがいっぱいです！",
     "     空きを作って、何かキーを押す。"},
    {DiskErrorClass::WRITE_PROTECTED,
     "  ディスクかファイルが保護されています！",
     "     保護を外して、何かキーを押す。"},
    {DiskErrorClass::NOT_FOUND, "  ファイルかフォルダが見つかりません！",
     "            何かキーを押す。"},
    {DiskErrorClass::OTHER, "    ディスクのエラーです！（番号 {}）",
     "            何かキーを押す。"},
};

// The class of a run-time error that has a message; none for errors that
// are not disk errors.
std::optional<DiskErrorClass> disk_error_class(int error_code);
const DiskMessage& disk_message(DiskErrorClass kind);
// A line of a message as printed: the error number put in for its mark,
// blanks added up to MESSAGE_CELLS cells.
std::string message_line(std::string_view text, int error_code);

}  // namespace wv
