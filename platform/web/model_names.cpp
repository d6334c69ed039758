#include "platform/web/model_names.h"

#include "platform/sjis.h"

namespace wv {
namespace {

constexpr const char* DXF_EXTENSION = ".dxf";
// The name the blank model has in the load list.
constexpr const char* BLANK_MODEL_NAME = "白紙";

char fold(char c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }

bool same_name(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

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

std::string model_name_problem(const std::string& name) {
  const std::string quoted = "「" + name + "」";
  if (name.empty()) return "名前のないファイルは使えません。";
  if (name.find('/') != std::string::npos ||
      name.find('\\') != std::string::npos ||
      name.find('\0') != std::string::npos)
    return quoted + "にはファイル名に使えない文字があります。";
  if (name.find('.') != std::string::npos)
    return quoted +
           "には拡張子があります。モデルのファイルは拡張子のない名前です"
           "（DXF の図面は .dxf で読み込めます）。";
  if (name.find('*') != std::string::npos ||
      name.find('?') != std::string::npos)
    return quoted + "には * や ? があります。この名前は使えません。";
  if (same_name(name, BLANK_MODEL_NAME))
    return quoted + "は白紙のモデルの名前なので、ファイル名には使えません。";
  if (utf8_to_sjis(name).find('?') != std::string::npos)
    return quoted + "には画面に出せない文字があります。";
  return "";
}

}  // namespace wv
