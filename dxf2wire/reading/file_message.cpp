/*
 * Puts the message together in one function and sends the throwing forms through it, so a system
 * error number ends as text in a std::runtime_error.
 */
#include "dxf2wire/reading/file_message.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace wv {

std::string cannot(std::string_view action, std::string_view file,
                   std::string_view reason) {
  std::string text = "Cannot ";
  text.append(action).append(" ").append(file).append(": ").append(reason);
  return text;
}

void throw_cannot(std::string_view action, std::string_view file) {
  // Read errno first and copy the text: a later library call may change errno or overwrite the
  // string strerror returned.
  const std::string reason = std::strerror(errno);
  throw_cannot(action, file, reason);
}

void throw_cannot(std::string_view action, std::string_view file,
                  std::string_view reason) {
  throw std::runtime_error(cannot(action, file, reason));
}

void throw_read_failed(std::string_view source, int error_number) {
  const std::string reason = std::strerror(error_number);
  throw_cannot("read", dxf_file(source), reason);
}

}  // namespace wv
