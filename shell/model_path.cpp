#include "shell/model_path.h"

#include <filesystem>
#include <system_error>

#include "model/model_file.h"
#include "platform/services/disk.h"

namespace wv {
namespace fs = std::filesystem;

bool is_path_form(const std::string& arg) {
  return arg.find('/', 1) != std::string::npos || arg.rfind("./", 0) == 0 ||
         arg.rfind("../", 0) == 0;
}

bool names_model_file(const std::string& arg) {
  std::error_code ec;
  return is_path_form(arg) && fs::is_regular_file(arg, ec);
}

std::string model_name_of_path(const std::string& path) {
  return fs::path(path).filename().string();
}

void read_model_at_path(const std::string& path, WireModel& model) {
  // A disk of the file's own directory, for this one read: the reading
  // and its error numbers are those of every model file.
  const fs::path p(path);
  Disk directory(p.has_parent_path() ? p.parent_path().string() : ".");
  read_model_file(directory, p.filename().string(), model);
}

}  // namespace wv
