// The PNG files of the dumps and the window's screenshots.
#pragma once

#include <string>

#include "platform/machine/compose.h"

namespace wv {

// Write an 8-bit RGB PNG; false when the file cannot be written.
bool write_png(const std::string& path, const RgbImage& image);

}  // namespace wv
