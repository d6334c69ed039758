// The console's number form, shared by the text screen, the model file and
// the converter: sign position, shortest single-precision digits, one blank.
#pragma once

#include <string>

namespace wv {

// " 40 ", "-20 ", " .5 ", "-.5 ", " 1.5E+07 ": a blank or "-", the shortest
// decimal text that reads back as the same float (at most 7 significant
// digits wherever that is enough), then one trailing blank.
std::string format_number(float value);

// The same text written to out (room for NUMBER_FORM_MAX characters, no
// NUL added); returns its length. For writers of many numbers.
constexpr int NUMBER_FORM_MAX = 24;
int format_number_to(float value, char* out);

}  // namespace wv
