// Work files: exclusive creation ("x" mode) under a random name, removal
// by the destructor, and a signal handler that removes the files still
// registered when the program is interrupted.
#include "dxf2wire/lines/work_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>
#include <stdexcept>
#include <vector>

#include "dxf2wire/reading/file_message.h"

namespace wv {
namespace {

constexpr int MAX_WORK_FILES = 4;
constexpr char PREFIX[] = ".dxf2wire-";
constexpr std::size_t PREFIX_LENGTH = sizeof PREFIX - 1;
constexpr std::size_t SUFFIX_LENGTH = 8;
constexpr std::size_t MAX_PATH_LENGTH = 4096;

// Paths the signal handler removes; an empty string is a free slot.
char registered[MAX_WORK_FILES][MAX_PATH_LENGTH];
volatile std::sig_atomic_t handlers_installed = 0;

extern "C" void remove_work_files(int signal_number) {
  for (auto& path : registered) {
    if (path[0] != '\0') std::remove(path);
  }
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

void install_handlers() {
  if (handlers_installed) return;
  handlers_installed = 1;
  std::signal(SIGINT, remove_work_files);
  std::signal(SIGTERM, remove_work_files);
#ifdef SIGHUP
  std::signal(SIGHUP, remove_work_files);
#endif
}

int register_path(const std::string& path) {
  if (path.size() >= MAX_PATH_LENGTH) return -1;
  for (int i = 0; i < MAX_WORK_FILES; ++i) {
    if (registered[i][0] == '\0') {
      std::memcpy(registered[i], path.c_str(), path.size() + 1);
      return i;
    }
  }
  return -1;
}

void unregister_path(int slot) {
  if (slot >= 0) registered[slot][0] = '\0';
}

std::string random_suffix(std::mt19937& random) {
  static const char LETTERS[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string s;
  for (std::size_t i = 0; i < SUFFIX_LENGTH; ++i) {
    s += LETTERS[random() % (sizeof LETTERS - 1)];
  }
  return s;
}

bool is_work_file_name(const std::string& name) {
  if (name.size() != PREFIX_LENGTH + SUFFIX_LENGTH ||
      name.compare(0, PREFIX_LENGTH, PREFIX) != 0) {
    return false;
  }
  for (std::size_t i = PREFIX_LENGTH; i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// Lock the file open on fd for as long as fd stays open; false when
// another process holds the lock.
bool lock(int fd) {
  return ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

}  // namespace

WorkFile::WorkFile(const std::string& directory) {
  install_handlers();
  std::random_device seed;
  std::mt19937 random(seed());
  const std::string prefix =
      (directory.empty() ? std::string() : directory + "/") + PREFIX;
  for (int attempt = 0; attempt < 100; ++attempt) {
    path_ = prefix + random_suffix(random);
    errno = 0;
    file_ = std::fopen(path_.c_str(), "wbx");
    if (file_ != nullptr) {
      // The lock marks the file as in use for the clean-up of other runs;
      // it lives on a second descriptor, which outlasts close() and
      // reopen_for_reading(). Another run's clean-up may have taken the
      // new file for a leftover between its creation and the lock: then
      // it is gone (no links) and a fresh one is made.
      lock_ = ::dup(::fileno(file_));
      struct stat st {};
      if (lock_ >= 0 && lock(lock_) && ::fstat(lock_, &st) == 0 &&
          st.st_nlink > 0) {
        slot_ = register_path(path_);
        return;
      }
      if (lock_ >= 0) ::close(lock_);
      lock_ = -1;
      std::fclose(file_);
      file_ = nullptr;
      continue;
    }
    if (errno != EEXIST) break;
  }
  throw_cannot("create",
               "a work file in " + (directory.empty()
                                        ? std::string("the current directory")
                                        : directory));
}

WorkFile::~WorkFile() {
  if (file_ != nullptr) std::fclose(file_);
  if (!path_.empty()) std::remove(path_.c_str());
  if (lock_ >= 0) ::close(lock_);
  unregister_path(slot_);
}

void WorkFile::remove_stale(const std::string& directory) {
  const std::string dir = directory.empty() ? "." : directory;
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(d)) {
    if (is_work_file_name(entry->d_name)) names.push_back(entry->d_name);
  }
  ::closedir(d);
  for (const std::string& name : names) {
    const std::string path = dir + "/" + name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    // Only a plain file nobody holds, and still the file of that name.
    struct stat held {
    }, now{};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
        S_ISREG(held.st_mode) && ::lstat(path.c_str(), &now) == 0 &&
        now.st_ino == held.st_ino && now.st_dev == held.st_dev) {
      ::unlink(path.c_str());
    }
    ::close(fd);
  }
}

bool WorkFile::close() {
  if (file_ == nullptr) return true;
  const bool ok = std::fflush(file_) == 0 && std::ferror(file_) == 0;
  const int err = errno;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!ok) errno = err;
  return ok && closed;
}

bool WorkFile::set_mode(unsigned mode) {
  return ::chmod(path_.c_str(), static_cast<mode_t>(mode)) == 0;
}

bool WorkFile::reopen_for_reading() {
  file_ = std::fopen(path_.c_str(), "rb");
  return file_ != nullptr;
}

bool WorkFile::publish(const std::string& name) {
  if (std::rename(path_.c_str(), name.c_str()) != 0) return false;
  path_.clear();
  if (lock_ >= 0) ::close(lock_);
  lock_ = -1;
  unregister_path(slot_);
  slot_ = -1;
  return true;
}

}  // namespace wv
