#include "shell/page_import.h"

#include <cstdint>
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

// The report of the conversion in one sentence: segments, what was passed
// over, and the limit of what the program shows.
std::string import_summary(const ConversionReport& report) {
  std::uint64_t passed = 0;
  for (const auto& [type, row] : report.rows()) passed += row.passed_over;
  std::string text =
      "（線分 " + std::to_string(report.segments_written) + " 本";
  if (report.duplicates > 0)
    text += "、重なる線 " + std::to_string(report.duplicates) + " 本を除く";
  if (passed > 0) text += "、変換しない要素 " + std::to_string(passed) + " 個";
  text += "）。";
  if (report.segments_written > WIREVIEW_SEGMENTS)
    text += "表示されるのは最初の 1000 本です。";
  return text;
}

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

  ConversionReport report;
  if (drawing) {
    // The converter's console goes nowhere: the page shows a summary of
    // its report.
    std::unique_ptr<std::FILE, CloseFile> console(std::fopen("/dev/null", "w"));
    if (!console) return {false, quoted + "を変換できませんでした。"};
    ConvertOptions options;
    // Every straight edge of the drawing, as dxf2wire --all-entities
    // (drawings of current CAD programs, blocks, faces, curves).
    options.any_version = true;
    options.all_entities = true;
    options.quiet = true;
    options.report = &report;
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
    return {true, quoted + "を変換して、モデル「" + name + "」にしました" +
                      import_summary(report)};
  return {true, "モデル「" + name + "」を読み込みました。"};
}

}  // namespace wv
