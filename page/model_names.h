// The names of files brought into the page: which can be model files of
// the program's directory, and the model name an imported DXF drawing
// gets. Plain C++ (built on every host, so the unit tests cover it).
#pragma once

#include <string>

namespace wv {

// True for a DXF drawing's file name: it ends in ".dxf" (any case).
bool is_dxf_name(const std::string& file_name);
// The model name of an imported DXF drawing: its name without ".dxf".
std::string dxf_model_name(const std::string& file_name);
// Why the program cannot use this UTF-8 name as a model name: the reasons
// in the order they are checked, NONE when it can (a model file's name is
// not empty, has no extension, is not the reserved name of the blank
// model, holds no wildcard, path or control character, and has only
// characters the text screen can show). The page's texts table says each
// reason in words.
enum class NameProblem {
  NONE,
  EMPTY,
  PATH_CHARACTER,
  CONTROL_CHARACTER,
  EXTENSION,
  WILDCARD,
  BLANK_MODEL,
  NOT_SHOWN,
};
NameProblem classify_model_name(const std::string& name);
// The name with full-width katakana (as a Japanese input method types
// them) in the half-width forms the program's names use (カダイ１ ->
// ｶﾀﾞｲ1: voiced ones as two, full-width digits and letters as ASCII);
// everything else as it is.
std::string half_width_katakana(const std::string& utf8);

}  // namespace wv
