#include "shell/page_import.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "dxf2wire/converter.h"
#include "platform/disk.h"
#include "platform/web/model_names.h"

namespace wv {
namespace {

namespace fs = std::filesystem;

struct CloseFile {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

ImportResult import_file(const std::string& upload_path,
                         const std::string& file_name,
                         const std::string& directory) {
  const std::string quoted = "「" + file_name + "」";
  const bool drawing = is_dxf_name(file_name);
  const std::string name = drawing ? dxf_model_name(file_name) : file_name;
  if (const std::string problem = model_name_problem(name); !problem.empty()) {
    const std::string which =
        drawing ? "（モデル名「" + name + "」）" : std::string();
    return {false, quoted + "は読み込めません" + which + "。" + problem};
  }
  // An import never replaces a model (as the save never does): the student
  // deletes the old one first, so no work is lost by a slip of the mouse.
  if (const std::string other = Disk(directory).host_name_of(name);
      !other.empty())
    return {false, quoted + "は読み込めません。同じ名前のモデル「" + other +
                       "」があります。先に削除してください。"};
  const fs::path target = fs::path(directory) / name;
  std::error_code ec;

  if (drawing) {
    // The converter's console goes nowhere: the page shows one line.
    std::unique_ptr<std::FILE, CloseFile> console(std::fopen("/dev/null", "w"));
    if (!console) return {false, quoted + "を変換できませんでした。"};
    ConvertOptions options;
    // Drawings saved by current CAD programs carry later group codes.
    options.any_version = true;
    try {
      convert_dxf(upload_path, target.string(), options, console.get());
    } catch (const std::exception& e) {
      return {false, quoted + "を変換できませんでした（" + e.what() + "）。"};
    }
  } else {
    fs::copy_file(upload_path, target, fs::copy_options::none, ec);
    if (ec) return {false, quoted + "を保存できませんでした。"};
  }
  if (drawing)
    return {true, quoted + "を変換して、モデル「" + name + "」にしました。"};
  return {true, "モデル「" + name + "」を読み込みました。"};
}

}  // namespace wv
