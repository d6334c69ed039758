// The scratch directory of a fuzz process: one per process, so fuzzers
// running side by side never meet, emptied and removed at exit.
#include "tests/fuzz/fuzz_support.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace wv::fuzz {
namespace {

std::string make_directory() {
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) base = "/tmp";
  std::string pattern = (base / "wv-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  return pattern;
}

void remove_directory() {
  std::error_code error;
  std::filesystem::remove_all(scratch_directory(), error);
}

}  // namespace

const std::string& scratch_directory() {
  static const std::string directory = make_directory();
  static const bool removed_at_exit = std::atexit(remove_directory) == 0;
  (void)removed_at_exit;
  return directory;
}

void write_file(const std::string& path, const std::uint8_t* data,
                std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data),
            static_cast<std::streamsize>(size));
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::abort();
  }
}

std::string scratch_listing() {
  std::vector<std::string> names;
  for (const auto& entry :
       std::filesystem::directory_iterator(scratch_directory())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  std::string listing;
  for (const std::string& name : names) listing += name + "\n";
  return listing;
}

}  // namespace wv::fuzz
