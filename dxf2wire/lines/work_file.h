// A work file of the converter: created exclusively under a fresh name in
// the destination's directory, locked (flock) while it lives, and removed
// when it goes out of scope (and when the program is interrupted), so no
// file of the user's is ever replaced or deleted.
#pragma once

#include <cstdio>
#include <string>

namespace wv {

class WorkFile {
 public:
  // A new empty file in directory ("" = the current directory), open for
  // writing. Throws std::runtime_error with a readable message on failure.
  explicit WorkFile(const std::string& directory);
  ~WorkFile();
  WorkFile(const WorkFile&) = delete;
  WorkFile& operator=(const WorkFile&) = delete;

  // Remove the work files of runs that were killed (SIGKILL, out of
  // memory) from directory: files of the work-file name that no running
  // conversion holds locked.
  static void remove_stale(const std::string& directory);

  std::FILE* file() const { return file_; }
  const std::string& path() const { return path_; }
  // Close the file; false (with errno) when its data could not be written.
  bool close();
  // Give the file the permission bits mode (those of a file it replaces).
  // False (with errno) on failure.
  bool set_mode(unsigned mode);
  // Open the closed file again for reading.
  bool reopen_for_reading();
  // Move the closed file to name, replacing a file of that name; from then
  // on it is not removed. False (with errno) on failure.
  bool publish(const std::string& name);

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  int slot_ = -1;  // place in the list of files removed on interruption
  int lock_ = -1;  // descriptor holding the lock that marks the file used
};

}  // namespace wv
