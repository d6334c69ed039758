// The P key of the third-angle display: the drawing of the model shown as
// NAME.pdf in the current directory, never replacing a file.
#pragma once

#include <string>

#include "core/state.h"

namespace wv {

// The first of NAME.pdf, NAME-2.pdf, NAME-3.pdf, ... for which exists
// returns false ("" when all up to NAME-999.pdf exist).
template <typename Exists>
std::string unique_drawing_name(const std::string& base, Exists exists) {
  for (int n = 1; n <= 999; ++n) {
    const std::string name =
        n == 1 ? base + ".pdf" : base + "-" + std::to_string(n) + ".pdf";
    if (!exists(name)) return name;
  }
  return "";
}

// Write the PDF through the disk (a temporary file published under a free
// name, so a failure leaves no partial file) and say on row 24 what
// happened. The display stays as it is.
void write_drawing_key(App& app);
// Blank row 24 again: what P said is old once the picture changes.
void clear_drawing_message(App& app);

}  // namespace wv
