/*
 * Takes each group as two lines, relying on group_code_of to throw for a bad code line.
 */
#include "dxf2wire/reading/group_source.h"

#include "dxf2wire/reading/dxf_reader.h"

namespace wv {

bool TextGroupSource::next(int& code, std::string_view& value) {
  std::string_view line;
  if (!lines_.next(line)) return false;
  code = group_code_of(line, lines_.line_number(), lines_.last_line_cut());
  return lines_.next(value);
}

}  // namespace wv
