/*
 * Stores waiting reports as lines of a text file and changes it only as a whole. add and remove
 * take the lock, read all lines, change the list in memory and write it back through write_all.
 * all reads without the lock, which works because the rename shows a reader either the old file or
 * the new one. An empty path means there is no outbox: add and remove return false and all returns
 * nothing.
 */
#include "classnet/outbox.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace wv::net {
namespace {

// The field arrays in line_of and report_of must have this size and the same order, or lines
// written earlier are misread.
constexpr int FIELDS = 6;
constexpr std::size_t ID_BYTES = 16;

// libsodium's length counts the closing NUL: 3 bytes give 5, cut to 4 at the end.
std::string to_base64(const std::string& bytes) {
  std::string out(
      sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL),
      '\0');
  sodium_bin2base64(out.data(), out.size(),
                    reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

// Decoded bytes are never longer than their base64, so text.size() is room enough. No characters
// are skipped, so a stray one makes the whole field fail.
bool from_base64(const std::string& text, std::string& bytes) {
  bytes.assign(text.size(), '\0');
  std::size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()),
                        bytes.size(), text.data(), text.size(), nullptr,
                        &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
    return false;
  bytes.resize(length);
  return true;
}

// A line: the fields in base64 (none holds a tab then), tab-separated.
std::string line_of(const QueuedReport& r) {
  const std::string* fields[FIELDS] = {&r.id,   &r.server, &r.token,
                                       &r.task, &r.kind,   &r.model};
  std::string line;
  for (int i = 0; i < FIELDS; ++i) {
    if (i > 0) line += '\t';
    line += to_base64(*fields[i]);
  }
  return line;
}

bool report_of(const std::string& line, QueuedReport& r) {
  std::string* fields[FIELDS] = {&r.id,   &r.server, &r.token,
                                 &r.task, &r.kind,   &r.model};
  std::istringstream in(line);
  std::string part;
  int i = 0;
  while (std::getline(in, part, '\t')) {
    // The count is tested first, so a seventh field is turned down before it could index past the
    // array.
    if (i == FIELDS || !from_base64(part, *fields[i])) return false;
    ++i;
  }
  return i == FIELDS && !r.id.empty();
}

// A file that does not exist yet gives an empty list, which is how the first add starts.
std::vector<QueuedReport> read_all(const std::string& path) {
  std::vector<QueuedReport> reports;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    QueuedReport r;
    // A line cut off by a crash is no report (the file is renamed in
    // whole, so only a damaged disk makes one).
    if (report_of(line, r)) reports.push_back(std::move(r));
  }
  return reports;
}

// The whole outbox into a fresh file, synced, then renamed over the old.
bool write_all(const std::string& path,
               const std::vector<QueuedReport>& reports) {
  // The fresh file lies beside the old one, since rename replaces a file in one step only within a
  // file system.
  const std::string fresh = path + ".new";
  // The lines hold students' tokens, so the file is created for its owner alone.
  const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return false;
  std::string text;
  for (const QueuedReport& r : reports) text += line_of(r) + '\n';
  std::size_t done = 0;
  bool ok = true;
  while (ok && done < text.size()) {
    // write may take only part of the text; the loop goes on from there.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) ok = false;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  // The data must be on the disk before the rename, or a power cut could leave the outbox's name
  // on an incomplete file.
  ok = ok && ::fsync(fd) == 0;
  // close stands first so that it runs even after a failed write.
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = std::rename(fresh.c_str(), path.c_str()) == 0;
  // On failure the old outbox stays as it was.
  if (!ok) ::unlink(fresh.c_str());
  return ok;
}

// Holds the outbox's lock file (another wireview of the same user may
// report at the same time).
class Lock {
 public:
  explicit Lock(const std::string& path) {
    // The lock has a file of its own because write_all replaces the outbox: a lock on the outbox
    // itself would stay with the old file. Each Lock opens it anew, so the retrier's thread and
    // the main thread also exclude each other.
    fd_ = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~Lock() {
    if (fd_ >= 0) ::close(fd_);
  }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

bool make_folder_of(const std::string& path) {
  std::error_code error;
  const std::filesystem::path folder =
      std::filesystem::path(path).parent_path();
  std::filesystem::create_directories(folder, error);
  // create_directories returns false for a folder that is already there, so the result is asked
  // for separately.
  return std::filesystem::is_directory(folder, error);
}

}  // namespace

Outbox::Outbox(std::string path) : path_(std::move(path)) {}

bool Outbox::add(const QueuedReport& report) {
  if (path_.empty() || !make_folder_of(path_)) return false;
  Lock lock(path_);
  if (!lock.held()) return false;
  std::vector<QueuedReport> reports = read_all(path_);
  reports.push_back(report);
  return write_all(path_, reports);
}

// The list is a copy, so a sender can call remove while it walks through it.
std::vector<QueuedReport> Outbox::all() const {
  if (path_.empty()) return {};
  return read_all(path_);
}

bool Outbox::remove(const std::string& id) {
  if (path_.empty()) return false;
  Lock lock(path_);
  if (!lock.held()) return false;
  std::vector<QueuedReport> reports = read_all(path_);
  // An id that is already gone, perhaps removed by the other sender, is no error.
  std::erase_if(reports, [&id](const QueuedReport& r) { return r.id == id; });
  return write_all(path_, reports);
}

std::string default_outbox_path() {
  std::filesystem::path folder;
  const char* data_home = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // A relative XDG_DATA_HOME is passed over and HOME is tried.
  if (data_home && data_home[0] == '/') {
    folder = data_home;
  } else if (home && *home) {
    folder = std::filesystem::path(home) / ".local" / "share";
  } else {
    return {};
  }
  return (folder / "wireview" / "class-outbox").string();
}

std::string base64_of(const std::string& bytes) { return to_base64(bytes); }

std::string new_report_id() {
  unsigned char bytes[ID_BYTES];
  randombytes_buf(bytes, sizeof bytes);
  // Two digits for each of the 16 bytes and the closing NUL make 33.
  char hex[2 * ID_BYTES + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  return hex;
}

}  // namespace wv::net
