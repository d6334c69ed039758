#include "shell/page_import.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "dxf2wire/converter.h"
#include "platform/services/disk.h"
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

std::string count_text(Lang lang, TextId id, std::uint64_t n) {
  return fill_in(text_for(id, lang), {{"n", std::to_string(n)}});
}

// The report of the conversion in one sentence: segments, what was passed
// over, and the limit of what the program shows.
std::string import_summary(const ConversionReport& report, Lang lang) {
  std::uint64_t passed = 0;
  for (const auto& [type, row] : report.rows()) passed += row.passed_over;
  std::string text =
      count_text(lang, TextId::IMPORT_SEGMENTS, report.segments_written);
  if (report.duplicates > 0)
    text += count_text(lang, TextId::IMPORT_DUPLICATES, report.duplicates);
  if (passed > 0) text += count_text(lang, TextId::IMPORT_PASSED_OVER, passed);
  return text;
}

}  // namespace

ImportResult import_file(const std::string& upload_path,
                         const std::string& file_name,
                         const std::string& directory, Lang lang,
                         const ImportOptions& import_options) {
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

  ConversionReport report;
  if (drawing) {
    // The converter's console goes nowhere: the page shows a summary of
    // its report.
    std::unique_ptr<std::FILE, CloseFile> console(std::fopen("/dev/null", "w"));
    if (!console) return {false, message(TextId::IMPORT_NOT_CONVERTED)};
    ConvertOptions options;
    // Every straight edge of the drawing, as dxf2wire --all-entities
    // (drawings of current CAD programs, blocks, faces, curves).
    options.any_version = true;
    options.all_entities = true;
    options.quiet = true;
    options.report = &report;
    // The page's choices beside the import, as --z-up and --fit[=SIZE].
    options.placement.z_up = import_options.z_up;
    options.placement.fit = import_options.fit;
    options.placement.fit_size =
        import_options.fit ? import_options.fit_size : 0;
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
  if (drawing) {
    std::string text = fill_in(text_for(TextId::IMPORT_CONVERTED, lang),
                               {{"file", file_name},
                                {"name", name},
                                {"summary", import_summary(report, lang)}});
    if (report.segments_written > WIREVIEW_SEGMENTS)
      text += text_for(TextId::IMPORT_FIRST_SEGMENTS_SHOWN, lang);
    return {true, text};
  }
  return {true, message(TextId::IMPORT_LOADED)};
}

}  // namespace wv
