// Group codes and how their value lines are read:
//   below 10, 999, 1000 and above   text
//   10..19, 210..219                a point (X, then Y at code + 10, then
//                                   an optional Z at code + 20)
//   38..79                          a number, not used here
//   everything else                 refused, unless any_version (text)
#include "dxf2wire/reading/dxf_reader.h"

#include <cstdint>
#include <string>

#include "dxf2wire/reading/decimal_parse.h"
#include "dxf2wire/reading/message_text.h"
#include "platform/machine/number_form.h"

namespace wv {

bool parse_code_line_slowly(std::string_view line, int& code) {
  int value = 0;
  if (!parse_int(line, value) || value < INT16_MIN || value > INT16_MAX) {
    return false;
  }
  code = value;
  return true;
}

void refuse_code_line(std::string_view line, long line_number) {
  throw DxfError("Invalid group code line " + quoted(line) + " (line " +
                 std::to_string(line_number) + ")");
}

void refuse_coordinate(std::string_view line, long line_number) {
  throw DxfError("Invalid coordinate " + quoted(line) + " (line " +
                 std::to_string(line_number) + ")");
}

void refuse_code(int code) {
  // Codes from 90 on came with DXF R13 and later versions.
  constexpr int FIRST_LATER_CODE = 90;
  const std::string message = "Invalid group code" + format_number(code);
  if (code >= FIRST_LATER_CODE) throw LaterVersionError(message);
  throw DxfError(message);
}

void refuse_y_code(int code) {
  throw DxfError("Invalid Y coord code" + format_number(code));
}

}  // namespace wv
