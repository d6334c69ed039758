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
#include "platform/number_form.h"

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

int group_code_of(std::string_view line, long line_number, bool cut) {
  constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
  if (line_number == 1 && line.substr(0, 3) == BYTE_ORDER_MARK) {
    line.remove_prefix(BYTE_ORDER_MARK.size());
  }
  int code = 0;
  // A line longer than the buffer has lost its end: what is left of it is
  // not the code.
  if (!parse_code_line(line, code) || cut) {
    throw DxfError("Invalid group code line " + quoted(line) + " (line " +
                   std::to_string(line_number) + ")");
  }
  return code;
}

template <class Lines>
GroupReader<Lines>::GroupReader(Lines& source, bool any_version)
    : source_(source), any_version_(any_version) {}

template <class Lines>
typename GroupReader<Lines>::CodeRead GroupReader<Lines>::read_code(int& code) {
  std::string_view line;
  if (!source_.next(line)) return CodeRead::END;
  code = group_code_of(line, source_.line_number(), source_.last_line_cut());
  return CodeRead::CODE;
}

template <class Lines>
bool GroupReader<Lines>::read_value(std::string_view& value) {
  return inside(source_.next(value));
}

template <class Lines>
bool GroupReader<Lines>::read_coordinate(float& coordinate) {
  std::string_view line;
  if (!source_.next(line)) return inside(false);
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

template <class Lines>
bool GroupReader<Lines>::read_group() {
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
    return inside(false);
  }
  if (next != code + 10) {
    throw DxfError("Invalid Y coord code" + format_number(next));
  }
  if (!read_coordinate(point_y)) return false;
  point_z = 0;
  if (read_code(next) == CodeRead::END) {
    pending_end_ = true;  // a two-dimensional point ends the lines
  } else if (next == code + 20) {
    if (!read_coordinate(point_z)) return false;
  } else {
    pending_code_ = next;  // the next group's code
  }
  return true;
}

template class GroupReader<LineSource>;
template class GroupReader<BlockLines>;

}  // namespace wv
