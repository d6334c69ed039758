#include "core/new_file.h"

namespace wv {

bool write_new_file(Disk& disk, const std::string& name,
                    const std::function<void()>& write) {
  std::string temporary;
  try {
    temporary = disk.open_write_temporary();
    write();
    disk.close_file();
    return disk.publish_no_replace(temporary, name);
  } catch (const RunError&) {
    disk.abandon_file();
    if (!temporary.empty()) disk.remove_quietly(temporary);
    throw;
  }
}

}  // namespace wv
