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

TextId reason_text(NameProblem problem) {
  switch (problem) {
    case NameProblem::EMPTY:
      return TextId::NAME_EMPTY;
    case NameProblem::PATH_CHARACTER:
      return TextId::NAME_PATH_CHARACTER;
    case NameProblem::CONTROL_CHARACTER:
      return TextId::NAME_CONTROL_CHARACTER;
    case NameProblem::EXTENSION:
      return TextId::NAME_EXTENSION;
    case NameProblem::WILDCARD:
      return TextId::NAME_WILDCARD;
    case NameProblem::BLANK_MODEL:
      return TextId::NAME_BLANK_MODEL;
    case NameProblem::NOT_SHOWN:
    case NameProblem::NONE:
      break;
  }
  return TextId::NAME_NOT_SHOWN;
}

}  // namespace

ImportResult import_file(const std::string& upload_path,
                         const std::string& file_name,
                         const std::string& directory, Lang lang) {
  const bool drawing = is_dxf_name(file_name);
  const std::string name = drawing ? dxf_model_name(file_name) : file_name;
  auto message = [&](TextId id, const std::string& other = "",
                     const std::string& why = "") {
    return fill_in(
        text_for(id, lang),
        {{"file", file_name}, {"name", name}, {"other", other}, {"why", why}});
  };
  if (const NameProblem problem = classify_model_name(name);
      problem != NameProblem::NONE)
    return {false, message(drawing ? TextId::IMPORT_DRAWING_REFUSED
                                   : TextId::IMPORT_REFUSED,
                           "", text_for(reason_text(problem), lang))};
  // An import never replaces a model (as the save never does): the student
  // deletes the old one first, so no work is lost by a slip of the mouse.
  if (const std::string other = Disk(directory).host_name_of(name);
      !other.empty())
    return {false, message(TextId::IMPORT_SAME_NAME, other)};
  const fs::path target = fs::path(directory) / name;
  std::error_code ec;

  if (drawing) {
    // The converter's console goes nowhere: the page shows one line.
    std::unique_ptr<std::FILE, CloseFile> console(std::fopen("/dev/null", "w"));
    if (!console) return {false, message(TextId::IMPORT_NOT_CONVERTED)};
    ConvertOptions options;
    // Drawings saved by current CAD programs carry later group codes.
    options.any_version = true;
    try {
      convert_dxf(upload_path, target.string(), options, console.get());
    } catch (const std::exception& e) {
      return {false,
              message(TextId::IMPORT_NOT_CONVERTED_BECAUSE, "", e.what())};
    }
  } else {
    fs::copy_file(upload_path, target, fs::copy_options::none, ec);
    if (ec) return {false, message(TextId::IMPORT_NOT_STORED)};
  }
  if (drawing) return {true, message(TextId::IMPORT_CONVERTED)};
  return {true, message(TextId::IMPORT_LOADED)};
}

}  // namespace wv
