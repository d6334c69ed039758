// The forms of DXF file the converter reads besides text with LF or CR LF
// line ends: text with CR-only line ends and binary DXF (behind the
// "AutoCAD Binary DXF" sentinel). Both are rewritten as LF text into a
// work file, which the conversion then reads as usual.
#pragma once

#include <cstdio>

namespace wv {

// True for a regular file (not a pipe, a terminal or a device).
bool is_regular(std::FILE* file);

enum class InputForm { TEXT, CR_ONLY, BINARY };

// The form of the file open in input, from its first bytes (read and then
// put back with a rewind).
InputForm detect_form(std::FILE* input);

// Copy input to out with every CR as an LF. False on a read or write
// error.
bool copy_cr_as_lf(std::FILE* input, std::FILE* out);

// Rewrite the groups of a binary DXF file (input just behind its
// sentinel) as text groups. False on a read or write error (errno set) or
// when the file ends inside a group's value (errno 0).
bool decode_binary(std::FILE* input, std::FILE* out);

}  // namespace wv
