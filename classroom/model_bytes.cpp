#include "classroom/model_bytes.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "dxf2wire/converter.h"
#include "model/model_file.h"
#include "platform/machine/types.h"
#include "texts/texts.h"

namespace wv::cls {
namespace {

// Where the scratch folders go: $TMPDIR when it is set, else memory
// (/dev/shm) where there is one: a folder on a disk costs several
// milliseconds per report in the file system's journal.
std::filesystem::path scratch_parent() {
  const char* tmpdir = std::getenv("TMPDIR");
  if (!(tmpdir && *tmpdir) && access("/dev/shm", W_OK | X_OK) == 0)
    return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

// A fresh folder of the server's own, removed with it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (scratch_parent() / "wireview-class.XXXXXX").string();
    if (!mkdtemp(pattern.data()))
      throw std::runtime_error("no temporary folder");
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string file(const char* name) const { return (path_ / name).string(); }
  std::string folder() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The model of the bytes, read with the program's own model reader from
// memory and written back as wireview writes it.
ReadModel read_in(const std::string& bytes) {
  ReadModel result;
  try {
    // The header's count, before the reader limits it.
    Disk memory;
    memory.open_read_bytes(bytes);
    float header[4] = {};
    for (float& v : header)
      if (!memory.read_number(v)) {
        result.problem = ModelProblem::unreadable;
        return result;
      }
    memory.close_file();
    if (!std::isfinite(header[3]) || header[3] < 0) {
      result.problem = ModelProblem::unreadable;
      return result;
    }
    if (std::lround(header[3]) > MAX_SEGMENTS) {
      result.problem = ModelProblem::too_many_segments;
      return result;
    }
    wv::read_model_bytes(bytes, result.model);
    result.bytes =
        model_file_bytes(result.model, text_for(TextId::TITLE, Lang::JA));
  } catch (const RunError&) {
    result.problem = ModelProblem::unreadable;
  }
  return result;
}

}  // namespace

ReadModel read_model_bytes(const std::string& bytes) { return read_in(bytes); }

std::optional<ReadModel> convert_dxf_bytes(const std::string& dxf,
                                           std::string& reason) {
  ScratchFolder scratch;
  write_file(scratch.file("drawing.dxf"), dxf);
  ConvertOptions options;
  options.all_entities = true;
  options.any_version = true;
  options.quiet = true;
  ConversionReport report;
  options.report = &report;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> console(
      std::fopen("/dev/null", "w"), &std::fclose);
  try {
    convert_dxf(scratch.file("drawing.dxf"), scratch.file("model"), options,
                console.get());
  } catch (const std::exception& e) {
    reason = e.what();
    return std::nullopt;
  }
  ReadModel model = read_in(read_file(scratch.file("model")));
  if (model.problem == ModelProblem::too_many_segments) {
    reason = "the drawing has more than 1000 segments";
    return model;
  }
  if (model.problem != ModelProblem::none) {
    reason = "the converted drawing cannot be read";
    return std::nullopt;
  }
  return model;
}

}  // namespace wv::cls
