// Groups of a DXF file one at a time, whatever the code: the reader of the
// --all-entities conversion, which looks at every group itself.
#pragma once

#include <string_view>

#include "dxf2wire/reading/line_source.h"

namespace wv {

class GroupSource {
 public:
  virtual ~GroupSource() = default;
  // The next group's code and value text (valid until the next call);
  // false at the end of the file, also after a code without its value.
  // A code line that is no 16-bit integer throws DxfError.
  virtual bool next(int& code, std::string_view& value) = 0;
  // Where the group last returned stands, for messages ("line 12").
  virtual long position() const = 0;
};

// The groups of a text DXF file: a code line, then a value line.
class TextGroupSource : public GroupSource {
 public:
  explicit TextGroupSource(LineSource& lines) : lines_(lines) {}
  bool next(int& code, std::string_view& value) override;
  long position() const override { return lines_.line_number(); }

 private:
  LineSource& lines_;
};

}  // namespace wv
