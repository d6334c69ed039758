#include "desktop/sample_copy.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/services/disk.h"

namespace wv {
namespace {

namespace fs = std::filesystem;

bool is_folder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// The names in dir, of any kind of entry.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end;
       it.increment(ec))
    names.push_back(it->path().filename().string());
  return names;
}

// Creates to as a new file (never opening an existing one: C's exclusive
// mode) and copies from into it; false with the errno of the failure when
// to exists or a read or write fails.
bool copy_new_file(const fs::path& from, const fs::path& to, int& err) {
  std::ifstream in(from, std::ios::binary);
  if (!in) {
    err = errno;
    return false;
  }
  errno = 0;
  std::FILE* out = std::fopen(to.c_str(), "wbx");
  if (out == nullptr) {
    err = errno;
    return false;
  }
  char buffer[4096];
  bool ok = true;
  while (ok && in.read(buffer, sizeof buffer).gcount() > 0) {
    const auto n = static_cast<std::size_t>(in.gcount());
    ok = std::fwrite(buffer, 1, n, out) == n;
  }
  ok = std::fflush(out) == 0 && ok;
  err = errno;
  ok = std::fclose(out) == 0 && ok && !in.bad();
  if (!ok) {
    if (err == 0) err = errno != 0 ? errno : EIO;
    std::error_code ec;
    fs::remove(to, ec);
  }
  return ok;
}

}  // namespace

std::string executable_dir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

std::string find_samples_dir(const std::string& exe_dir) {
  if (!exe_dir.empty()) {
    const fs::path installed =
        fs::path(exe_dir) / ".." / "share" / "wireview" / "samples";
    if (is_folder(installed)) return installed.lexically_normal().string();
  }
#ifdef WV_SOURCE_SAMPLES
  if (is_folder(WV_SOURCE_SAMPLES)) return WV_SOURCE_SAMPLES;
#endif
  return "";
}

SampleCopyResult copy_samples(const std::string& from_dir,
                              const std::string& to_dir) {
  SampleCopyResult result;
  std::vector<std::string> samples;
  std::error_code ec;
  for (fs::directory_iterator it(from_dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code type_ec;
    if (it->is_regular_file(type_ec))
      samples.push_back(it->path().filename().string());
  }
  std::sort(samples.begin(), samples.end());
  for (const std::string& name : samples) {
    const std::vector<std::string> present = names_in(to_dir);
    const bool taken =
        std::any_of(present.begin(), present.end(),
                    [&](const std::string& p) { return same_name(p, name); });
    int err = 0;
    if (taken) {
      ++result.kept;
      result.report +=
          "left    " + name + " (a file of that name is already here)\n";
    } else if (copy_new_file(fs::path(from_dir) / name, fs::path(to_dir) / name,
                             err)) {
      ++result.copied;
      result.report += "copied  " + name + "\n";
    } else {
      const std::string reason = std::strerror(err);
      if (result.failed++ == 0) result.failure = reason;
      result.report += "failed  " + name + " (" + reason + ")\n";
    }
  }
  return result;
}

}  // namespace wv
