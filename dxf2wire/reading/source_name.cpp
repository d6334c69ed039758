#include "dxf2wire/reading/source_name.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "dxf2wire/reading/name_key.h"

namespace wv {
namespace {

constexpr char EXTENSION[] = ".dxf";
constexpr std::size_t EXTENSION_LENGTH = sizeof EXTENSION - 1;

bool ends_in_extension(const std::string& name) {
  return name.size() > EXTENSION_LENGTH &&
         name_key(name.substr(name.size() - EXTENSION_LENGTH)) ==
             name_key(EXTENSION);
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// The file in the folder of path whose name equals path's own without
// regard to case; "" when there is none.
std::string case_blind_match(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string prefix =
      slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string wanted = name_key(path.substr(prefix.size()));
  DIR* d = ::opendir(prefix.empty() ? "." : prefix.c_str());
  if (d == nullptr) return "";
  std::vector<std::string> found;
  while (const dirent* entry = ::readdir(d)) {
    if (name_key(entry->d_name) == wanted) found.emplace_back(entry->d_name);
  }
  ::closedir(d);
  if (found.empty()) return "";
  std::sort(found.begin(), found.end());
  return prefix + found.front();
}

}  // namespace

SourceName source_file_of(const std::string& typed) {
  // The classic name first (typed + ".dxf"), then the name as typed when
  // it ends in ".dxf"; each exactly, then without regard to case.
  std::vector<std::string> candidates = {typed + EXTENSION};
  if (ends_in_extension(typed)) candidates.push_back(typed);
  for (const std::string& name : candidates) {
    if (exists(name)) return {name, false};
  }
  for (const std::string& name : candidates) {
    const std::string match = case_blind_match(name);
    if (!match.empty()) return {match, true};
  }
  return {candidates.back(), false};
}

}  // namespace wv
