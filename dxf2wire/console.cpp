// input_line on the host console: stdio for the line, isatty to tell a
// terminal (which echoes the typing itself) from a pipe or a file.
#include "dxf2wire/console.h"

#include <unistd.h>

#include <cstdio>

namespace wv {

std::optional<std::string> input_line(const std::string& prompt) {
  std::fputs(prompt.c_str(), stdout);
  std::fflush(stdout);
  std::string line;
  int c = std::getchar();
  if (c == EOF) {
    std::fputc('\n', stdout);
    return std::nullopt;
  }
  while (c != EOF && c != '\n') {
    line += static_cast<char>(c);
    c = std::getchar();
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (!::isatty(STDIN_FILENO)) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
  }
  return line;
}

}  // namespace wv
