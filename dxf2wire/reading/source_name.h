// The DXF file a name typed at the source prompt stands for: the name
// with ".dxf" appended, or, when no such file exists and the name already
// ends in ".dxf" (in any case), the name as typed; when no file has
// exactly either name, a file whose name differs only in the case of its
// letters is taken instead (the one first in order when there are
// several). A name that matches nothing gives the path of the message.
#pragma once

#include <string>

namespace wv {

struct SourceName {
  std::string path;      // the file to open
  bool matched = false;  // found without regard to case
};

SourceName source_file_of(const std::string& typed);

}  // namespace wv
