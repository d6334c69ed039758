// The DXF group grammar, the one every pass reads the format with: a code
// line and its value line, a point (X, Y and an optional Z group) as one
// group, with the look-ahead that takes two-dimensional points, and the
// byte-order mark before the first code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "dxf2wire/reading/block_lines.h"
#include "dxf2wire/reading/decimal_parse.h"
#include "dxf2wire/reading/line_source.h"

namespace wv {

// A group the converter cannot take; what() is the line to show.
struct DxfError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// A group code of DXF R13 or later refused without any_version.
struct LaterVersionError : DxfError {
  using DxfError::DxfError;
};

// The kinds of group codes (see dxf_reader.cpp).
inline bool is_text_code(int code) {
  return code < 10 || code == 999 || code >= 1000;
}
inline bool is_number_code(int code) { return code >= 38 && code <= 79; }
inline bool is_point_code(int code) {
  return (code >= 10 && code <= 19) || (code >= 210 && code <= 219);
}
// A code line ("  0", " 10"): false unless it holds a 16-bit integer.
inline bool parse_code_line(std::string_view line, int& code);
// The code of the code line numbered line_number (a byte-order mark
// before the file's first code is no part of it); cut: the line lost its
// end. Throws DxfError "Invalid group code line ..." unless it is one.
inline int group_code_of(std::string_view line, long line_number, bool cut);

// The refusals of the grammar, each with the line to show.
[[noreturn]] void refuse_code_line(std::string_view line, long line_number);
[[noreturn]] void refuse_coordinate(std::string_view line, long line_number);
// A code no group of the known kinds has (LaterVersionError from 90 on).
[[noreturn]] void refuse_code(int code);
[[noreturn]] void refuse_y_code(int code);
// The slow forms of a code line (signs, tabs, trailing blanks, many
// digits).
bool parse_code_line_slowly(std::string_view line, int& code);

// Lines is LineSource (a file) or BlockLines (a block in memory).
template <class Lines>
class GroupReader {
 public:
  // any_version: pass over the group codes of later DXF versions (100,
  // 102, 330, ...) instead of stopping at them.
  GroupReader(Lines& source, bool any_version);

  // Read the next group into group_code and group_value or the point.
  // False at the end of the lines, also inside a group (then
  // ended_inside_group()).
  bool read_group();
  bool ended_inside_group() const { return inside_group_; }
  // From now on the groups are those of the ENTITIES section: a
  // coordinate too small for a float is refused there and read as 0
  // everywhere else (unused header variables of real drawings hold such
  // values).
  void enter_entities() { in_entities_ = true; }

  int group_code = 0;
  std::string_view group_value;  // valid until the next read_group
  float point_x = 0;
  float point_y = 0;
  float point_z = 0;

 private:
  enum class CodeRead { CODE, END };
  CodeRead read_code(int& code);
  bool read_value(std::string_view& value);
  bool read_coordinate(float& coordinate);
  bool inside(bool read) {
    if (!read) inside_group_ = true;
    return read;
  }

  Lines& source_;
  bool any_version_;
  // The code read ahead after a point without Z, handed to the next
  // read_group. Kept apart from "none", so a code 0 read ahead is not lost.
  std::optional<int> pending_code_;
  bool pending_end_ = false;
  bool in_entities_ = false;
  bool inside_group_ = false;
};

// The group reader runs for every group of files of millions of lines: its
// steps are inline, its messages out of line.

bool parse_code_line(std::string_view line, int& code) {
  // The usual form, blanks and up to five digits, is read here; anything
  // else by parse_code_line_slowly.
  constexpr std::ptrdiff_t MOST_DIGITS = 5;
  const char* p = line.data();
  const char* const end = p + line.size();
  while (p != end && *p == ' ') ++p;
  const char* const digits = p;
  int value = 0;
  while (p != end && static_cast<unsigned char>(*p - '0') <= 9) {
    // Digits past the fifth are only counted: the value would overflow.
    if (p - digits < MOST_DIGITS) value = value * 10 + (*p - '0');
    ++p;
  }
  if (p != end || p == digits || p - digits > MOST_DIGITS) {
    return parse_code_line_slowly(line, code);
  }
  if (value > INT16_MAX) return false;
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
  if (!parse_code_line(line, code) || cut) refuse_code_line(line, line_number);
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
    refuse_coordinate(line, source_.line_number());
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
    if (!any_version_) refuse_code(code);
    return read_value(group_value);
  }
  int next = 0;
  if (!read_coordinate(point_x) || read_code(next) == CodeRead::END) {
    return inside(false);
  }
  if (next != code + 10) refuse_y_code(next);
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

// The reader of a file.
using DxfReader = GroupReader<LineSource>;

}  // namespace wv
