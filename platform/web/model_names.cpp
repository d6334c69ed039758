#include "platform/web/model_names.h"

#include "platform/disk.h"
#include "platform/sjis.h"

namespace wv {
namespace {

constexpr const char* DXF_EXTENSION = ".dxf";
// The name the blank model has in the load list.
constexpr const char* BLANK_MODEL_NAME = "白紙";

}  // namespace

bool is_dxf_name(const std::string& file_name) {
  const std::string extension = DXF_EXTENSION;
  return file_name.size() > extension.size() &&
         same_name(file_name.substr(file_name.size() - extension.size()),
                   extension);
}

std::string dxf_model_name(const std::string& file_name) {
  if (!is_dxf_name(file_name)) return file_name;
  return file_name.substr(0, file_name.size() - 4);
}

NameProblem classify_model_name(const std::string& name) {
  if (name.empty()) return NameProblem::EMPTY;
  if (name.find('/') != std::string::npos ||
      name.find('\\') != std::string::npos)
    return NameProblem::PATH_CHARACTER;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F) return NameProblem::CONTROL_CHARACTER;
  if (name.find('.') != std::string::npos) return NameProblem::EXTENSION;
  if (name.find('*') != std::string::npos ||
      name.find('?') != std::string::npos)
    return NameProblem::WILDCARD;
  if (same_name(name, BLANK_MODEL_NAME)) return NameProblem::BLANK_MODEL;
  if (utf8_to_sjis(name).find('?') != std::string::npos)
    return NameProblem::NOT_SHOWN;
  return NameProblem::NONE;
}

// The page's import takes these sentences, with their English ones, from
// its table (texts/page_texts.cpp); the two are kept the same.
std::string model_name_problem(const std::string& name) {
  switch (classify_model_name(name)) {
    case NameProblem::NONE:
      return "";
    case NameProblem::EMPTY:
      return "名前がありません。";
    case NameProblem::PATH_CHARACTER:
      return "ファイル名に使えない文字（/ や \\）があります。";
    case NameProblem::CONTROL_CHARACTER:
      return "名前に制御文字があります。";
    case NameProblem::EXTENSION:
      return "モデルのファイル名には拡張子（.）を付けられません。"
             "DXF の図面は .dxf の名前のまま読み込めます。";
    case NameProblem::WILDCARD:
      return "ファイル名に * や ? は使えません。";
    case NameProblem::BLANK_MODEL:
      return "「白紙」は白紙のモデルを表す名前なので使えません。";
    case NameProblem::NOT_SHOWN:
      return "画面に出せない文字があります。";
  }
  return "";
}

}  // namespace wv
