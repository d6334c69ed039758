#include "dxf2wire/reading/message_text.h"

namespace wv {
namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
    s.remove_suffix(1);
  }
  return s;
}

// A line of the file as a message shows it: trimmed, in quotes, control
// characters (C1 controls written in UTF-8 too) as "?", and cut after
// MAX_QUOTED bytes (not inside a UTF-8 character), so a line of binary
// garbage or of megabytes still gives one short line on the terminal.
constexpr std::size_t MAX_QUOTED = 40;

}  // namespace

std::string quoted(std::string_view line) {
  // Built by appending (GCC 12 warns falsely on "x" + std::string).
  std::string text(1, '"');
  text.append(shown(line));
  text.push_back('"');
  return text;
}

std::string shown(std::string_view line) {
  line = trimmed(line);
  bool cut = false;
  if (line.size() > MAX_QUOTED) {
    std::size_t length = MAX_QUOTED;
    while (length > 0 &&
           (static_cast<unsigned char>(line[length]) & 0xC0) == 0x80) {
      --length;
    }
    line = line.substr(0, length);
    cut = true;
  }
  std::string text;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(line[i]);
    const bool c1_control = byte == 0xC2 && i + 1 < line.size() &&
                            static_cast<unsigned char>(line[i + 1]) >= 0x80 &&
                            static_cast<unsigned char>(line[i + 1]) <= 0x9F;
    if (c1_control) ++i;
    text += byte < 0x20 || byte == 0x7F || c1_control ? '?' : line[i];
  }
  if (cut) text += "...";
  return text;
}

}  // namespace wv
