// wireview-tools: the page's DXF converter and printable drawing, a
// program of their own that the page loads when a drawing is first
// imported or first made (page/tool_link.h), so that the page's first
// load carries neither. One call takes a request's bytes and gives the
// answer's bytes (page/tool_requests.h); the files the converter reads and
// writes live in this program's own memory file system, under the paths
// the page's program gave, so that its messages read as before.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "drawing/sheet.h"
#include "drawing/svg_writer.h"
#include "dxf2wire/converter.h"
#include "page/tool_requests.h"

namespace {

namespace fs = std::filesystem;

struct CloseFile {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

bool write_file(const std::string& path, const std::string& bytes) {
  std::error_code ec;
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  std::unique_ptr<std::FILE, CloseFile> f(std::fopen(path.c_str(), "wb"));
  if (!f) return false;
  return std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
}

std::string read_file(const std::string& path) {
  std::unique_ptr<std::FILE, CloseFile> f(std::fopen(path.c_str(), "rb"));
  std::string bytes;
  if (!f) return bytes;
  char buffer[1 << 16];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0)
    bytes.append(buffer, n);
  return bytes;
}

wv::ConvertAnswer convert(const wv::ConvertRequest& request) {
  wv::ConvertAnswer answer;
  // The converter's console goes nowhere: the page shows a summary of its
  // report.
  std::unique_ptr<std::FILE, CloseFile> console(std::fopen("/dev/null", "w"));
  if (!console) return answer;
  std::error_code ec;
  fs::create_directories(fs::path(request.dest_path).parent_path(), ec);
  if (request.source_read &&
      !write_file(request.source_path, request.source_bytes))
    return answer;
  wv::ConversionReport report;
  wv::ConvertOptions options;
  // Every straight edge of the drawing, as dxf2wire --all-entities
  // (drawings of current CAD programs, blocks, faces, curves).
  options.any_version = true;
  options.all_entities = true;
  options.quiet = true;
  options.report = &report;
  // The page's choices beside the import, as --z-up and --fit[=SIZE].
  options.placement.z_up = request.z_up;
  options.placement.fit = request.fit;
  options.placement.fit_size = request.fit ? request.fit_size : 0;
  try {
    wv::convert_dxf(request.source_path, request.dest_path, options,
                    console.get());
    answer.outcome = wv::ConvertOutcome::converted;
    answer.model_bytes = read_file(request.dest_path);
    answer.segments = report.segments_written;
    answer.duplicates = report.duplicates;
    for (const auto& [type, row] : report.rows())
      answer.passed_over += row.passed_over;
  } catch (const std::exception& e) {
    answer.outcome = wv::ConvertOutcome::failed;
    answer.reason = e.what();
  }
  fs::remove(request.source_path, ec);
  fs::remove(request.dest_path, ec);
  return answer;
}

// The SVG as the desktop's --export=NAME.svg writes it; empty when the
// sheet cannot be made.
std::string drawing(const wv::DrawingRequest& request) {
  wv::Sheet sheet;
  std::string error;
  if (!wv::make_sheet(request.segments, request.options, sheet, error))
    return {};
  return wv::sheet_svg(sheet, request.options.model_name);
}

std::string answer_to(wv::ToolJob job, std::string_view bytes) {
  switch (job) {
    case wv::ToolJob::convert: {
      wv::ConvertRequest request;
      if (!wv::decode_request(bytes, request)) return {};
      return wv::encode_answer(convert(request));
    }
    case wv::ToolJob::drawing: {
      wv::DrawingRequest request;
      if (!wv::decode_request(bytes, request)) return {};
      return drawing(request);
    }
  }
  return {};
}

}  // namespace

// The answer to the request of size bytes at request (malloc'd by the
// caller, who frees it) for job: malloc'd, its size in *answer_size; null
// when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE unsigned char* wv_tools_run(
    int job, const unsigned char* request, int size, int* answer_size) {
  const std::string answer =
      answer_to(static_cast<wv::ToolJob>(job),
                std::string_view(reinterpret_cast<const char*>(request),
                                 static_cast<std::size_t>(size)));
  *answer_size = static_cast<int>(answer.size());
  if (answer.empty()) return nullptr;
  auto* out = static_cast<unsigned char*>(std::malloc(answer.size()));
  if (!out) {
    *answer_size = 0;
    return nullptr;
  }
  std::memcpy(out, answer.data(), answer.size());
  return out;
}

int main() { return 0; }
