// The messages about a file the converter cannot open, read or write, all
// of the form "Cannot <action> <file>: <reason>".
#pragma once

#include <string>
#include <string_view>

namespace wv {

inline constexpr std::string_view THE_WORK_FILE = "the work file";
inline constexpr std::string_view TO_THE_CONSOLE = "to the console";
inline std::string dxf_file(std::string_view source) {
  return "DXF file " + std::string(source);
}
inline std::string moku_file(std::string_view dest) {
  return "MOKU file " + std::string(dest);
}

// "Cannot action file: reason".
std::string cannot(std::string_view action, std::string_view file,
                   std::string_view reason);
// The same as a std::runtime_error; the reason is errno's text unless
// given.
[[noreturn]] void throw_cannot(std::string_view action, std::string_view file);
[[noreturn]] void throw_cannot(std::string_view action, std::string_view file,
                               std::string_view reason);
// "Cannot read DXF file source: ..." for a read that failed with
// error_number.
[[noreturn]] void throw_read_failed(std::string_view source, int error_number);

}  // namespace wv
