// The messages of the error handler: one per class of disk error, shown in
// the box of the no-disk message (two lines of MESSAGE_CELLS cells at rows
// 14 and 15). Errors that are not disk errors (a division by zero) have no
// message.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "texts/texts.h"

namespace wv {

enum class DiskErrorClass {
  NOT_READY,        // 71: no disk in the drive
  FULL,             // 61
  WRITE_PROTECTED,  // 70: write-protected disk, directory or file
  NOT_FOUND,        // 53, 76: a file or the directory itself has gone
  TAKEN,            // 77: the page's files are another window's now
  OTHER,            // any other disk error, shown with its number
};

// Cells of each line of a message; every text of the table fits them.
constexpr int MESSAGE_CELLS = 40;
// Stands for the error number in a message text.
constexpr std::string_view ERROR_NUMBER_MARK = "{}";

struct DiskMessage {
  DiskErrorClass kind;
  std::string_view top;     // row 14, colour 7 (the Japanese text)
  std::string_view bottom;  // row 15, colour 6 (the Japanese text)
  TextId top_text;          // the same lines in the text table, for the
  TextId bottom_text;       // language of the screens
};

// The message of each class. The texts of both languages are in the
// table of the error handler (texts/error_texts.cpp); the no-disk message
// is the PC-98 one, blanks included.
inline const DiskMessage DISK_MESSAGES[] = {
    {DiskErrorClass::NOT_READY, text_for(TextId::NO_DISK, Lang::JA),
     text_for(TextId::INSERT_DISK, Lang::JA), TextId::NO_DISK,
     TextId::INSERT_DISK},
    {DiskErrorClass::FULL, text_for(TextId::DISK_FULL_TOP, Lang::JA),
     text_for(TextId::DISK_FULL_BOTTOM, Lang::JA), TextId::DISK_FULL_TOP,
     TextId::DISK_FULL_BOTTOM},
    {DiskErrorClass::WRITE_PROTECTED,
     text_for(TextId::DISK_PROTECTED_TOP, Lang::JA),
     text_for(TextId::DISK_PROTECTED_BOTTOM, Lang::JA),
     TextId::DISK_PROTECTED_TOP, TextId::DISK_PROTECTED_BOTTOM},
    {DiskErrorClass::NOT_FOUND, text_for(TextId::DISK_NOT_FOUND_TOP, Lang::JA),
     text_for(TextId::DISK_PRESS_ANY_KEY, Lang::JA), TextId::DISK_NOT_FOUND_TOP,
     TextId::DISK_PRESS_ANY_KEY},
    {DiskErrorClass::TAKEN, text_for(TextId::STORAGE_TAKEN_TOP, Lang::JA),
     text_for(TextId::STORAGE_TAKEN_BOTTOM, Lang::JA),
     TextId::STORAGE_TAKEN_TOP, TextId::STORAGE_TAKEN_BOTTOM},
    {DiskErrorClass::OTHER, text_for(TextId::DISK_OTHER_TOP, Lang::JA),
     text_for(TextId::DISK_PRESS_ANY_KEY, Lang::JA), TextId::DISK_OTHER_TOP,
     TextId::DISK_PRESS_ANY_KEY},
};

// The class of a run-time error that has a message; none for errors that
// are not disk errors.
std::optional<DiskErrorClass> disk_error_class(int error_code);
const DiskMessage& disk_message(DiskErrorClass kind);
// A line of a message as printed: the error number put in for its mark,
// blanks added up to MESSAGE_CELLS cells.
std::string message_line(std::string_view text, int error_code);

}  // namespace wv
