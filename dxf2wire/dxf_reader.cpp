// Group codes and how their value lines are read:
//   below 10, 999, 1000 and above   text
//   10..19, 210..219                a point (X, then Y at code + 10, then
//                                   an optional Z at code + 20)
//   38..79                          a number, not used here
//   everything else                 refused, unless any_version (text)
#include "dxf2wire/dxf_reader.h"

#include <cstdint>
#include <string>

#include "dxf2wire/decimal_parse.h"
#include "dxf2wire/message_text.h"
#include "platform/machine/number_form.h"

namespace wv {
bool parse_code_line(std::string_view line, int& code) {
  // The usual form, blanks and up to five digits, is read here; anything
  // else (signs, tabs, trailing blanks) by parse_int.
  const char* p = line.data();
  const char* const end = p + line.size();
  while (p != end && *p == ' ') ++p;
  const char* const digits = p;
  int value = 0;
  while (p != end && static_cast<unsigned char>(*p - '0') <= 9) {
    // Digits past the fifth are only counted: the value would overflow.
    if (p - digits < 5) value = value * 10 + (*p - '0');
    ++p;
  }
  if (p != end || p == digits || p - digits > 5) {
    if (!parse_int(line, value)) return false;
  }
  if (value < INT16_MIN || value > INT16_MAX) return false;
  code = value;
  return true;
}

DxfReader::DxfReader(LineSource& source, bool any_version)
    : source_(source), any_version_(any_version) {}

DxfReader::CodeRead DxfReader::read_code(int& code) {
  std::string_view line;
  if (!source_.next(line)) return CodeRead::END;
  // A byte-order mark before the first code is no part of it.
  if (source_.line_number() == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") {
    line.remove_prefix(3);
  }
  int value = 0;
  if (!parse_code_line(line, value) || source_.last_line_cut()) {
    // A line longer than the buffer has lost its end: what is left of it
    // is not the code.
    throw DxfError("Invalid group code line " + quoted(line) + " (line " +
                   std::to_string(source_.line_number()) + ")");
  }
  code = value;
  return CodeRead::CODE;
}

bool DxfReader::read_value(std::string_view& value) {
  return source_.next(value);
}

bool DxfReader::read_coordinate(float& coordinate) {
  std::string_view line;
  if (!source_.next(line)) return false;
  float value = 0;
  // The start of a cut line may read as a number, but not as the number
  // the whole line holds.
  if (source_.last_line_cut() ||
      (!parse_float(line, value) && (in_entities_ || !is_tiny_decimal(line)))) {
    throw DxfError("Invalid coordinate " + quoted(line) + " (line " +
                   std::to_string(source_.line_number()) + ")");
  }
  coordinate = value;
  return true;
}

bool DxfReader::read_group() {
  int code = 0;
  if (pending_code_) {
    code = *pending_code_;
    pending_code_.reset();
  } else if (pending_end_ || read_code(code) == CodeRead::END) {
    return false;
  }
  group_code = code;
  group_value = {};  // only text groups have a value
  if (is_text_code(code)) return read_value(group_value);
  if (is_number_code(code)) {
    std::string_view unused;
    return read_value(unused);
  }
  if (!is_point_code(code)) {
    if (!any_version_) {
      // Codes from 90 on came with DXF R13 and later versions.
      constexpr int FIRST_LATER_CODE = 90;
      const std::string message = "Invalid group code" + format_number(code);
      if (code >= FIRST_LATER_CODE) throw LaterVersionError(message);
      throw DxfError(message);
    }
    return read_value(group_value);
  }
  int next = 0;
  if (!read_coordinate(point_x) || read_code(next) == CodeRead::END) {
    return false;
  }
  if (next != code + 10) {
    throw DxfError("Invalid Y coord code" + format_number(next));
  }
  if (!read_coordinate(point_y)) return false;
  point_z = 0;
  if (read_code(next) == CodeRead::END) {
    pending_end_ = true;  // a two-dimensional point ends the file
  } else if (next == code + 20) {
    if (!read_coordinate(point_z)) return false;
  } else {
    pending_code_ = next;  // the next group's code
  }
  return true;
}

}  // namespace wv
