// Work files: exclusive creation ("x" mode) under a random name, removal
// by the destructor, and a signal handler that removes the files still
// registered when the program is interrupted.
#include "dxf2wire/work_file.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>
#include <stdexcept>

namespace wv {
namespace {

constexpr int MAX_WORK_FILES = 4;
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
  for (int i = 0; i < 8; ++i) s += LETTERS[random() % (sizeof LETTERS - 1)];
  return s;
}

}  // namespace

WorkFile::WorkFile(const std::string& directory) {
  install_handlers();
  std::random_device seed;
  std::mt19937 random(seed());
  const std::string prefix =
      (directory.empty() ? std::string() : directory + "/") + ".dxf2wire-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    path_ = prefix + random_suffix(random);
    errno = 0;
    file_ = std::fopen(path_.c_str(), "wbx");
    if (file_ != nullptr) {
      slot_ = register_path(path_);
      return;
    }
    if (errno != EEXIST) break;
  }
  const std::string reason = std::strerror(errno);
  throw std::runtime_error(
      "Cannot create a work file in " +
      (directory.empty() ? std::string("the current directory") : directory) +
      ": " + reason);
}

WorkFile::~WorkFile() {
  if (file_ != nullptr) std::fclose(file_);
  if (!path_.empty()) std::remove(path_.c_str());
  unregister_path(slot_);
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

bool WorkFile::reopen_for_reading() {
  file_ = std::fopen(path_.c_str(), "rb");
  return file_ != nullptr;
}

bool WorkFile::publish(const std::string& name) {
  if (std::rename(path_.c_str(), name.c_str()) != 0) return false;
  path_.clear();
  unregister_path(slot_);
  slot_ = -1;
  return true;
}

}  // namespace wv
