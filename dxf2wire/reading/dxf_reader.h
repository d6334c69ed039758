// The DXF group grammar, the one every pass reads the format with: a code
// line and its value line, a point (X, Y and an optional Z group) as one
// group, with the look-ahead that takes two-dimensional points, and the
// byte-order mark before the first code.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "dxf2wire/reading/block_lines.h"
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
bool parse_code_line(std::string_view line, int& code);
// The code of the code line numbered line_number (a byte-order mark
// before the file's first code is no part of it); cut: the line lost its
// end. Throws DxfError "Invalid group code line ..." unless it is one.
int group_code_of(std::string_view line, long line_number, bool cut);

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

extern template class GroupReader<LineSource>;
extern template class GroupReader<BlockLines>;

// The reader of a file.
using DxfReader = GroupReader<LineSource>;

}  // namespace wv
