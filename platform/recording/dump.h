// The dumps of the key-script contract: the text plane as UTF-8 text and
// colour digits, the composed screen and the shown page as PNG, and the
// state as JSON.
#pragma once

#include <string>

#include "platform/machine/graphics.h"
#include "platform/machine/text_screen.h"

namespace wv {

// Write NAME.screen.txt, .attr.txt, .png, .page.png and .state.json (the
// text state_json) into dir, made first if it is missing. False, with a
// message that names the file, as soon as one cannot be written.
bool write_dump_files(const std::string& dir, const std::string& name,
                      const TextScreen& screen, const Graphics& gfx,
                      const std::string& state_json, std::string& error);

}  // namespace wv
