// Texts of a drawing as the dumps show them: a model's name on the host
// disk need not be UTF-8, and a byte that is no part of a UTF-8 character
// is written as the four characters \xHH, so every drawing stays valid
// (XML, cairo's UTF-8) and the name recognisable.
#pragma once

#include <string>

namespace wv {

std::string with_stray_bytes_shown(const std::string& text);

}  // namespace wv
