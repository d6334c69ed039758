// A new file on the disk written whole or not at all: the save (f10) and
// the drawing of the P key publish their files through it.
#pragma once

#include <functional>
#include <string>

#include "platform/machine/types.h"
#include "platform/services/disk.h"

namespace wv {

// Opens a temporary file, lets write fill it through the disk, and moves
// it to name only if no file of that name exists: false when one does
// (nothing is left then). On a disk error the temporary file is removed
// and the RunError goes on to the caller; no partial file is ever seen
// under name.
bool write_new_file(Disk& disk, const std::string& name,
                    const std::function<void()>& write);

}  // namespace wv
