#include "page/page_import.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "dxf2wire/converter.h"
#include "dxf2wire/entities/conversion_report.h"
#include "page/model_names.h"
#include "page/tool_link.h"
#include "page/tool_requests.h"
#include "platform/services/disk.h"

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
std::string import_summary(const ConvertAnswer& report, Lang lang) {
  std::string text = count_text(lang, TextId::IMPORT_SEGMENTS, report.segments);
  if (report.duplicates > 0)
    text += count_text(lang, TextId::IMPORT_DUPLICATES, report.duplicates);
  if (report.passed_over > 0)
    text += count_text(lang, TextId::IMPORT_PASSED_OVER, report.passed_over);
  return text;
}

// The bytes of the file at path; false when it cannot be read.
bool read_bytes(const std::string& path, std::string& bytes) {
  std::unique_ptr<std::FILE, CloseFile> f(std::fopen(path.c_str(), "rb"));
  if (!f) return false;
  char buffer[1 << 16];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0)
    bytes.append(buffer, n);
  return std::ferror(f.get()) == 0;
}

// The bytes stored as a new file at path (never over one that is there);
// false, and no file, when they cannot be.
bool store_bytes(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wbx");
  if (!f) return false;
  const bool written =
      std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (std::fclose(f) != 0 || !written) {
    std::remove(path.c_str());
    return false;
  }
  return true;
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

  ConvertAnswer report;
  if (drawing) {
    // The converter is one of the page's tools (dxf2wire --all-entities,
    // with the page's --z-up and --fit[=SIZE]), loaded when first used.
    ConvertRequest request;
    request.source_path = upload_path;
    request.dest_path = target.string();
    request.source_read = read_bytes(upload_path, request.source_bytes);
    if (!request.source_read) request.source_bytes.clear();
    request.z_up = import_options.z_up;
    request.fit = import_options.fit;
    request.fit_size = import_options.fit ? import_options.fit_size : 0;
    const std::string answer =
        run_tool(ToolJob::convert, encode_request(request));
    if (!decode_answer(answer, report) ||
        report.outcome == ConvertOutcome::not_started)
      return {false, message(TextId::IMPORT_NOT_CONVERTED)};
    if (report.outcome == ConvertOutcome::failed)
      return {false,
              message(TextId::IMPORT_NOT_CONVERTED_BECAUSE, "", report.reason)};
    if (!store_bytes(request.dest_path, report.model_bytes))
      return {false, message(TextId::IMPORT_NOT_STORED)};
  } else {
    std::string bytes;
    if (!read_bytes(upload_path, bytes) || !store_bytes(target.string(), bytes))
      return {false, message(TextId::IMPORT_NOT_STORED)};
  }
  if (drawing) {
    std::string text = fill_in(text_for(TextId::IMPORT_CONVERTED, lang),
                               {{"file", file_name},
                                {"name", name},
                                {"summary", import_summary(report, lang)}});
    if (report.segments > WIREVIEW_SEGMENTS)
      text += text_for(TextId::IMPORT_FIRST_SEGMENTS_SHOWN, lang);
    return {true, text};
  }
  return {true, message(TextId::IMPORT_LOADED)};
}

}  // namespace wv
