// The page writes no PNG files: it has no dumps and no libpng. The screen
// is in the page's canvas, where the browser can save it.
#include "platform/recording/png_writer.h"

namespace wv {

bool write_png(const std::string& /*path*/, const RgbImage& /*image*/) {
  return false;
}

}  // namespace wv
