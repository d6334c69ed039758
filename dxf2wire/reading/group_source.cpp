#include "dxf2wire/reading/group_source.h"

#include <cstdint>
#include <string>

#include "dxf2wire/reading/decimal_parse.h"
#include "dxf2wire/reading/dxf_reader.h"
#include "dxf2wire/reading/message_text.h"

namespace wv {

bool TextGroupSource::next(int& code, std::string_view& value) {
  std::string_view line;
  if (!lines_.next(line)) return false;
  if (lines_.line_number() == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") {
    line.remove_prefix(3);
  }
  // Blanks and up to five digits are read here, everything else by
  // parse_int.
  const char* p = line.data();
  const char* const end = p + line.size();
  while (p != end && *p == ' ') ++p;
  const char* const digits = p;
  int number = 0;
  while (p != end && static_cast<unsigned char>(*p - '0') <= 9 &&
         p - digits < 5) {
    number = number * 10 + (*p - '0');
    ++p;
  }
  if (p != end || p == digits) {
    if (!parse_int(line, number)) number = INT32_MAX;
  }
  if (lines_.last_line_cut()) number = INT32_MAX;
  if (number < INT16_MIN || number > INT16_MAX) {
    throw DxfError("Invalid group code line " + quoted(line) + " (line " +
                   std::to_string(lines_.line_number()) + ")");
  }
  code = number;
  return lines_.next(value);
}

}  // namespace wv
