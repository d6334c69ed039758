/*
 * Sorts run-time error numbers into classes, looks up the message of a class and formats its lines
 * for printing. An error without a class has no message, so the class comes first.
 */
#include "storage/disk_messages.h"

#include "platform/machine/sjis.h"
#include "platform/machine/types.h"

namespace wv {
namespace {

// The error numbers of the disk and file services are 50 and above;
// those below belong to the program's own run-time errors.
constexpr int FIRST_DISK_ERROR = 50;
constexpr int LAST_DISK_ERROR = 79;

}  // namespace

std::optional<DiskErrorClass> disk_error_class(int error_code) {
  switch (error_code) {
    case ERR_DISK_NOT_READY:
      return DiskErrorClass::NOT_READY;
    case ERR_DISK_FULL:
      return DiskErrorClass::FULL;
    case ERR_PERMISSION_DENIED:
      return DiskErrorClass::WRITE_PROTECTED;
    case ERR_FILE_NOT_FOUND:
    case ERR_PATH_NOT_FOUND:
      return DiskErrorClass::NOT_FOUND;
    case ERR_STORAGE_TAKEN:
      return DiskErrorClass::TAKEN;
    default:
      break;
  }
  // Reached only by numbers without a case above: an unnamed one from 50 to 79 is still a disk
  // error, anything else has no class.
  if (error_code >= FIRST_DISK_ERROR && error_code <= LAST_DISK_ERROR)
    return DiskErrorClass::OTHER;
  return std::nullopt;
}

const DiskMessage& disk_message(DiskErrorClass kind) {
  for (const DiskMessage& message : DISK_MESSAGES)
    if (message.kind == kind) return message;
  // A kind missing from the table gets its first entry, NOT_READY.
  return DISK_MESSAGES[0];
}

std::string message_line(std::string_view text, int error_code) {
  std::string line(text);
  const std::size_t mark = line.find(ERROR_NUMBER_MARK);
  if (mark != std::string::npos)
    line.replace(mark, ERROR_NUMBER_MARK.size(), std::to_string(error_code));
  // Counted in screen cells, not bytes, and after the number is in; a longer line is returned
  // uncut.
  const int cells = text_cells(line);
  if (cells < MESSAGE_CELLS) line.append(MESSAGE_CELLS - cells, ' ');
  return line;
}

}  // namespace wv
