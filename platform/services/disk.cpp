// The disk on a POSIX host: the directory stands for the floppy disk. Names
// are matched without regard to ASCII case as MS-DOS does, host errors
// become the program's error numbers, and the faults set by the key script
// are checked before the host is asked.
#include "platform/services/disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/machine/types.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page (page/wireview-page.js) keeps this directory in the
// browser's storage file by file, and only the window that holds the
// storage writes it. 0: written; 1: another window holds the storage
// (nothing written); 2: the browser refused to store it.
// clang-format off
EM_JS(int, page_storage_taken, (), {
  return Module.wvPage && Module.wvPage.storageTaken() ? 1 : 0;
});
EM_ASYNC_JS(int, page_commit_files, (), {
  return Module.wvPage ? await Module.wvPage.commitFiles() : 0;
});
// clang-format on
#endif

namespace wv {
namespace {

#ifdef __EMSCRIPTEN__
constexpr int COMMIT_TAKEN = 1;
constexpr int COMMIT_FAILED = 2;
#endif

// In the page a window whose storage another window took writes nothing.
void check_storage_held() {
#ifdef __EMSCRIPTEN__
  if (page_storage_taken()) throw RunError(ERR_STORAGE_TAKEN);
#endif
}

// In the page a saved or deleted file is in the browser's storage before
// the program goes on as if it were done.
void commit_to_storage() {
#ifdef __EMSCRIPTEN__
  const int result = page_commit_files();
  if (result == COMMIT_TAKEN) throw RunError(ERR_STORAGE_TAKEN);
  if (result == COMMIT_FAILED) throw RunError(ERR_DISK_FULL);
#endif
}

constexpr int END_OF_TEXT = 0x1A;  // MS-DOS text files may end with ^Z
// The save writes to a temporary file of this name with six more
// characters from mkstemp (letters and digits).
constexpr char TEMPORARY_PREFIX[] = ".wvsave-";
constexpr std::size_t TEMPORARY_PREFIX_LENGTH = sizeof TEMPORARY_PREFIX - 1;
constexpr std::size_t TEMPORARY_RANDOM_LENGTH = 6;
// The longest text read as one number: far more than any number form
// needs. An item that runs on beyond it is no number, and whatever follows
// in the file is garbage: a file of one endless token (a sparse file of
// gigabytes) is not read to its end.
constexpr std::size_t MAX_NUMBER_TEXT = 64;
// A run of separators this long between two items is garbage too.
constexpr std::size_t MAX_SEPARATOR_RUN = 1 << 20;
// read_line gives at most this many bytes at a time, as the longest
// string of the PC-98's BASIC; the rest of the line comes with the next.
constexpr std::size_t MAX_LINE_TEXT = 255;

char fold(char c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }

// Order of a directory search: by name without regard to case, ties in
// byte order, so every run lists the same entries the same way.
bool name_before(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = static_cast<unsigned char>(fold(a[i]));
    const unsigned char y = static_cast<unsigned char>(fold(b[i]));
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

bool is_separator(int c) {
  return c == ' ' || c == ',' || c == '\r' || c == '\n' || c == '\t';
}

// One field (name or extension) against its pattern the MS-DOS way: '*'
// matches the rest of the field (characters behind it are ignored), '?'
// matches any one character or, past the end of the field, nothing.
bool field_matches(const std::string& field, const std::string& pattern) {
  std::size_t i = 0;
  for (char p : pattern) {
    if (p == '*') return true;
    if (p == '?') {
      if (i < field.size()) ++i;
      continue;
    }
    if (i >= field.size() || fold(field[i]) != fold(p)) return false;
    ++i;
  }
  return i == field.size();
}

// Name and extension split at the last point; a leading point belongs to
// the extension (".wvsave-x" has an empty name).
void split_name(const std::string& name, std::string& base, std::string& ext,
                bool& has_point) {
  const std::size_t point = name.rfind('.');
  has_point = point != std::string::npos;
  base = has_point ? name.substr(0, point) : name;
  ext = has_point ? name.substr(point + 1) : std::string();
}

// "*." names without an extension, "*" every name, "CUBE" only CUBE (a
// pattern without a point asks for an empty extension, as in MS-DOS).
bool pattern_matches(const std::string& name, const std::string& pattern) {
  if (pattern == "*" || pattern == "*.*") return true;
  std::string base, ext, pattern_base, pattern_ext;
  bool name_point = false, pattern_point = false;
  split_name(name, base, ext, name_point);
  split_name(pattern, pattern_base, pattern_ext, pattern_point);
  return field_matches(base, pattern_base) && field_matches(ext, pattern_ext);
}

// The attributes MS-DOS would report: directory, hidden for dot files
// (the host's convention), archive for ordinary files.
std::uint8_t attribute_of(const std::string& name, const struct stat& st) {
  std::uint8_t attribute = S_ISDIR(st.st_mode) ? ATTR_DIRECTORY : 0x20;
  if (!name.empty() && name[0] == '.') attribute |= 0x02;
  return attribute;
}

// Hidden, system and directory entries are found only when the mask asks
// for them; ordinary files always are.
bool fits_mask(std::uint8_t attribute, std::uint8_t mask) {
  const std::uint8_t special = attribute & 0x16;
  return (special & ~mask) == 0;
}

// The save's file reaches the disk before it gets its name, so a name never
// stands for a file whose data a crash could still lose. A file system that
// cannot sync (EINVAL, ENOTSUP) does not fail the save; a failing device or
// a full disk does.
bool synced(int fd) {
  if (::fsync(fd) == 0) return true;
  return errno != EIO && errno != ENOSPC && errno != EDQUOT;
}

bool is_letter_or_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
         (c >= 'a' && c <= 'z');
}

}  // namespace

bool same_name(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

bool is_save_temporary(const std::string& name) {
  if (name.size() != TEMPORARY_PREFIX_LENGTH + TEMPORARY_RANDOM_LENGTH)
    return false;
  if (!same_name(name.substr(0, TEMPORARY_PREFIX_LENGTH), TEMPORARY_PREFIX))
    return false;
  return std::all_of(name.begin() + TEMPORARY_PREFIX_LENGTH, name.end(),
                     is_letter_or_digit);
}

Disk::Disk(std::string directory) : directory_(std::move(directory)) {}

Disk::~Disk() {
  abandon_file();
  release_temporary();
}

void Disk::check_ready() const {
  if (out_) throw RunError(ERR_DISK_NOT_READY);
}

void Disk::check_writable() const {
  check_ready();
  if (protected_) throw RunError(ERR_PERMISSION_DENIED);
  check_storage_held();
}

std::string Disk::host_path(const std::string& host_name) const {
  return directory_ + "/" + host_name;
}

void Disk::fail_errno(int err) const {
  switch (err) {
    case ENOENT:
      throw RunError(ERR_FILE_NOT_FOUND);
    case ENOTDIR:
      throw RunError(ERR_PATH_NOT_FOUND);
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      throw RunError(ERR_PERMISSION_DENIED);
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      throw RunError(ERR_DISK_FULL);
    case EIO:
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      throw RunError(ERR_DISK_NOT_READY);
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      throw RunError(ERR_BAD_FILE_NAME);
    default:  // EISDIR, EMFILE, ... : the file cannot be used
      throw RunError(ERR_PATH_ACCESS);
  }
}

namespace {

// rename that never replaces an existing name: renameat2 where the C
// library has it. The page's C library has not, and its file system serves
// one program only, so there a name found missing stays missing until the
// rename.
bool rename_no_replace(const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0;
#else
  struct stat st {};
  if (::lstat(to, &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from, to) == 0;
#endif
}

// A name for the current directory: no path, no NUL, not empty, and not
// one of the save's temporary files (a save cut off by a crash can leave
// one; it is never opened, listed or deleted as a model).
bool valid_name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos && !is_save_temporary(name);
}

}  // namespace

std::string Disk::host_name_of(const std::string& name) const {
  check_ready();
  if (!valid_name(name)) return "";
  struct stat st {};
  if (::lstat(host_path(name).c_str(), &st) == 0) return name;
  DIR* dir = ::opendir(directory_.c_str());
  if (dir == nullptr) return "";
  // Files before directories, then the search order.
  std::string best;
  bool best_is_directory = true;
  while (const dirent* d = ::readdir(dir)) {
    const std::string candidate = d->d_name;
    if (!same_name(candidate, name)) continue;
    const bool is_directory =
        ::stat(host_path(candidate).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    if (best.empty() || (best_is_directory && !is_directory) ||
        (best_is_directory == is_directory && name_before(candidate, best))) {
      best = candidate;
      best_is_directory = is_directory;
    }
  }
  ::closedir(dir);
  return best;
}

// Opens without blocking and keeps only a regular file: a name that stands
// for a FIFO (or a device) by the time it is opened would otherwise block
// the program for good, waiting for a writer that never comes. Writing
// also takes a character device (the disk's tests write to the always
// full /dev/full). The descriptor then blocks as usual; mode is "rb" or
// "wb" (fdopen).
std::FILE* Disk::open_regular(const std::string& path, int flags,
                              const char* mode) const {
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  // A FIFO without a reader refuses a writer that does not wait.
  if (fd < 0 && errno == ENXIO) throw RunError(ERR_PATH_ACCESS);
  if (fd < 0) fail_errno(errno);
  const bool writing = (flags & O_ACCMODE) == O_WRONLY;
  struct stat st {};
  if (::fstat(fd, &st) != 0 ||
      !(S_ISREG(st.st_mode) || (writing && S_ISCHR(st.st_mode)))) {
    ::close(fd);
    throw RunError(ERR_PATH_ACCESS);
  }
  // Writing replaces the file's contents only once it is known to be one.
  if (writing && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) {
    const int err = errno;
    ::close(fd);
    fail_errno(err);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, mode);
  if (f == nullptr) {
    const int err = errno;
    ::close(fd);
    fail_errno(err);
  }
  return f;
}

void Disk::open_read(const std::string& name) {
  check_ready();
  abandon_file();
  if (!valid_name(name)) throw RunError(ERR_BAD_FILE_NAME);
  const std::string host = host_name_of(name);
  if (host.empty()) throw RunError(ERR_FILE_NOT_FOUND);
  file_ = open_regular(host_path(host), O_RDONLY, "rb");
  writing_ = false;
  garbage_ = false;
}

void Disk::open_write(const std::string& name) {
  check_writable();
  abandon_file();
  if (!valid_name(name)) throw RunError(ERR_BAD_FILE_NAME);
  std::string host = host_name_of(name);
  if (host.empty()) host = name;
  file_ = open_regular(host_path(host), O_WRONLY | O_CREAT, "wb");
  writing_ = true;
  garbage_ = false;
  changed();
}

void Disk::open_read_bytes(std::string bytes) {
  abandon_file();
  memory_in_ = std::move(bytes);
  // fmemopen takes no empty buffer everywhere: an empty file is a file
  // that ends at once.
  if (memory_in_.empty()) memory_in_.push_back(END_OF_TEXT);
  file_ = fmemopen(memory_in_.data(), memory_in_.size(), "rb");
  if (file_ == nullptr) fail_errno(errno);
  writing_ = false;
  garbage_ = false;
}

void Disk::open_write_memory() {
  abandon_file();
  written_.clear();
  file_ = open_memstream(&memory_out_, &memory_out_size_);
  if (file_ == nullptr) fail_errno(errno);
  writing_ = true;
  garbage_ = false;
}

void Disk::release_memory() {
  if (memory_out_ != nullptr) {
    written_.assign(memory_out_, memory_out_size_);
    std::free(memory_out_);
    memory_out_ = nullptr;
    memory_out_size_ = 0;
  }
  memory_in_.clear();
}

int Disk::skip_separators() {
  int c = std::getc(file_);
  for (std::size_t run = 0; is_separator(c); ++run) {
    if (run == MAX_SEPARATOR_RUN) {
      garbage_ = true;
      return EOF;
    }
    c = std::getc(file_);
  }
  return c;
}

bool Disk::read_number(float& value) {
  check_ready();
  if (file_ == nullptr || writing_ || garbage_) return false;
  int c = skip_separators();
  if (c == EOF || c == END_OF_TEXT) {
    if (c == END_OF_TEXT) std::ungetc(c, file_);
    return false;
  }
  // The item runs to the next separator; it is consumed whatever it holds,
  // unless it is longer than any number: then nothing more is read.
  char text[MAX_NUMBER_TEXT];
  std::size_t length = 0;
  while (c != EOF && c != END_OF_TEXT && !is_separator(c)) {
    if (length == MAX_NUMBER_TEXT) {
      garbage_ = true;
      return false;
    }
    text[length++] = static_cast<char>(c);
    c = std::getc(file_);
  }
  if (c != EOF) std::ungetc(c, file_);
  const char* first = text;
  const char* last = text + length;
  if (first != last && *first == '+') ++first;
  // Decimal numbers only: "inf" and "nan" are text here.
  const char* digit = (first != last && *first == '-') ? first + 1 : first;
  if (digit == last || !(*digit == '.' || (*digit >= '0' && *digit <= '9'))) {
    return false;
  }
  float number = 0;
  const auto result = std::from_chars(first, last, number);
  if (result.ec != std::errc() || result.ptr != last || !std::isfinite(number))
    return false;
  value = number;
  return true;
}

std::string Disk::read_line() {
  check_ready();
  if (file_ == nullptr || writing_) throw RunError(ERR_INPUT_PAST_END);
  int c = std::getc(file_);
  if (c == EOF || c == END_OF_TEXT) throw RunError(ERR_INPUT_PAST_END);
  std::string line;
  while (c != EOF && c != '\n') {
    if (c == END_OF_TEXT || line.size() == MAX_LINE_TEXT) {
      std::ungetc(c, file_);
      return line;
    }
    line += static_cast<char>(c);
    c = std::getc(file_);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void Disk::write_line(const std::string& s) {
  check_writable();
  if (file_ == nullptr || !writing_) throw RunError(ERR_PATH_ACCESS);
  // A full disk takes no byte, and a line always has its CR LF.
  if (full_) throw RunError(ERR_DISK_FULL);
  const std::string line = s + "\r\n";
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size()) {
    fail_errno(errno);
  }
}

void Disk::write_bytes(const std::string& bytes) {
  check_writable();
  if (file_ == nullptr || !writing_) throw RunError(ERR_PATH_ACCESS);
  if (full_ && !bytes.empty()) throw RunError(ERR_DISK_FULL);
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    fail_errno(errno);
  }
}

bool Disk::at_end() {
  check_ready();
  if (file_ == nullptr || writing_ || garbage_) return true;
  // Look ahead without moving, so a following read_line sees its line.
  std::fpos_t position;
  if (std::fgetpos(file_, &position) != 0) return std::feof(file_) != 0;
  const int c = skip_separators();
  const bool end = c == EOF || c == END_OF_TEXT;
  std::clearerr(file_);
  std::fsetpos(file_, &position);
  if (garbage_) {
    // Only a following read sees the garbage; the file has no more data.
    return true;
  }
  return end;
}

void Disk::close_file() {
  if (file_ == nullptr) return;
  std::FILE* f = file_;
  file_ = nullptr;
  const bool was_writing = writing_;
  writing_ = false;
  const bool was_temporary = temporary_open_;
  temporary_open_ = false;
  const bool failed = (was_writing && std::fflush(f) != 0) ||
                      std::ferror(f) != 0 ||
                      (was_temporary && !out_ && !synced(::fileno(f)));
  const int err = errno;
  const bool close_failed = std::fclose(f) != 0;
  release_memory();
  if (was_writing) changed();
  check_ready();
  if (was_writing && (failed || close_failed)) fail_errno(err);
}

void Disk::abandon_file() {
  if (file_ != nullptr) std::fclose(file_);
  release_memory();
  if (file_ != nullptr && writing_) changed();
  file_ = nullptr;
  writing_ = false;
  temporary_open_ = false;
}

void Disk::delete_file(const std::string& name) {
  check_writable();
  if (!valid_name(name)) throw RunError(ERR_BAD_FILE_NAME);
  const std::string host = host_name_of(name);
  if (host.empty()) throw RunError(ERR_FILE_NOT_FOUND);
  struct stat st {};
  if (::lstat(host_path(host).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    throw RunError(ERR_PATH_ACCESS);
  }
  if (::unlink(host_path(host).c_str()) != 0) fail_errno(errno);
  changed();
  commit_to_storage();
}

int Disk::find_first(const std::string& pattern, std::uint8_t attributes,
                     DirEntry& entry) {
  check_ready();
  search_.clear();
  search_pos_ = 0;
  DIR* dir = ::opendir(directory_.c_str());
  if (dir == nullptr) fail_errno(errno);
  while (const dirent* d = ::readdir(dir)) {
    const std::string name = d->d_name;
    if (name == "." || name == ".." || is_save_temporary(name)) continue;
    if (!pattern_matches(name, pattern)) continue;
    struct stat st {};
    if (::stat(host_path(name).c_str(), &st) != 0) continue;  // dangling
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
    const std::uint8_t attribute = attribute_of(name, st);
    if (!fits_mask(attribute, attributes)) continue;
    search_.push_back(DirEntry{name, attribute});
  }
  ::closedir(dir);
  std::sort(search_.begin(), search_.end(),
            [](const DirEntry& a, const DirEntry& b) {
              return name_before(a.name, b.name);
            });
  if (search_.empty()) return 2;
  entry = search_[search_pos_++];
  return 0;
}

int Disk::find_next(DirEntry& entry) {
  check_ready();
  if (search_pos_ >= search_.size()) return 18;
  entry = search_[search_pos_++];
  return 0;
}

// A temporary file of the save stays locked (flock) from its creation until
// it is published or removed. A killed program cannot remove its temporary
// file, but the kernel drops its lock: an unlocked temporary file is a
// leftover, and the next save or start removes it. Locked ones belong to a
// save running now (another wireview in the same directory) and stay.
std::string Disk::open_write_temporary() {
  check_writable();
  abandon_file();
  release_temporary();
  remove_stale_temporaries();
  std::string path;
  int fd = -1;
  for (int attempt = 0;; ++attempt) {
    path = host_path(std::string(TEMPORARY_PREFIX) + "XXXXXX");
    // mkstemp creates the name exclusively (O_EXCL) with mode 0600.
    fd = ::mkstemp(path.data());
    if (fd < 0) fail_errno(errno);
    // Between mkstemp and the lock another program's clean-up may have
    // taken the new file for a leftover: it then holds the lock and
    // removes the file, or has removed it, and a fresh one is made. A file
    // system without locks leaves the file unlocked (and no clean-up
    // removes an unlockable file).
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) {
      struct stat st {};
      if (::fstat(fd, &st) == 0 && st.st_nlink > 0) break;
    }
    ::close(fd);
    if (attempt == 3) throw RunError(ERR_PATH_ACCESS);
  }
  // The saved file gets the mode an ordinary new file would have.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // The owner keeps read and write access whatever the mask says: the
  // page's C library reports a mask of 0777, which would leave a saved
  // model nobody can open.
  ::fchmod(fd, (0666 & ~mask) | S_IRUSR | S_IWUSR);
  // The lock lives on a second descriptor, so it outlasts the close of the
  // written file until the temporary is published or removed.
  temporary_lock_ = ::dup(fd);
  std::FILE* f = ::fdopen(fd, "wb");
  if (f == nullptr || temporary_lock_ < 0) {
    const int err = errno;
    if (f != nullptr)
      std::fclose(f);
    else
      ::close(fd);
    ::unlink(path.c_str());
    release_temporary();
    fail_errno(err);
  }
  file_ = f;
  writing_ = true;
  changed();
  temporary_open_ = true;
  return path.substr(directory_.size() + 1);
}

bool Disk::publish_no_replace(const std::string& temporary,
                              const std::string& name) {
  const std::string from = host_path(temporary);
  struct RemoveTemporary {
    Disk& disk;
    const std::string& path;
    ~RemoveTemporary() {
      ::unlink(path.c_str());
      disk.release_temporary();
      disk.changed();
    }
  } remove_temporary{*this, from};
  close_file();
  check_writable();
  if (!valid_name(name)) throw RunError(ERR_BAD_FILE_NAME);
  if (!host_name_of(name).empty()) return false;
  const std::string to = host_path(name);
  // A published file that cannot be stored is taken back.
  const auto published = [&to] {
    try {
      commit_to_storage();
    } catch (const RunError&) {
      ::unlink(to.c_str());
      throw;
    }
    return true;
  };
  // link() never replaces an existing name; a file system without hard
  // links gets the no-replace rename instead.
  if (::link(from.c_str(), to.c_str()) == 0) return published();
  int err = errno;
  if (err == EEXIST) return false;
  if (err == EPERM || err == EOPNOTSUPP || err == EXDEV || err == EMLINK) {
    if (rename_no_replace(from.c_str(), to.c_str())) return published();
    err = errno;
    if (err == EEXIST) return false;
  }
  fail_errno(err);
}

void Disk::remove_quietly(const std::string& host_name) {
  if (host_name.empty()) return;
  ::unlink(host_path(host_name).c_str());
  changed();
  if (is_save_temporary(host_name)) release_temporary();
}

void Disk::release_temporary() {
  if (temporary_lock_ >= 0) ::close(temporary_lock_);
  temporary_lock_ = -1;
}

int Disk::remove_stale_temporaries() {
  if (out_ || protected_) return 0;
  DIR* dir = ::opendir(directory_.c_str());
  if (dir == nullptr) return 0;
  std::vector<std::string> candidates;
  while (const dirent* d = ::readdir(dir)) {
    const std::string name = d->d_name;
    // Only names exactly as this program makes them.
    if (is_save_temporary(name) &&
        name.compare(0, TEMPORARY_PREFIX_LENGTH, TEMPORARY_PREFIX) == 0)
      candidates.push_back(name);
  }
  ::closedir(dir);
  int removed = 0;
  for (const std::string& name : candidates) {
    const std::string path = host_path(name);
    struct stat by_name {};
    struct stat opened {};
    if (::lstat(path.c_str(), &by_name) != 0 || !S_ISREG(by_name.st_mode))
      continue;
    const int fd =
        ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    // Locked: a save in progress. Otherwise remove it, if the name still
    // stands for the file that was opened.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
        ::lstat(path.c_str(), &by_name) == 0 &&
        opened.st_dev == by_name.st_dev && opened.st_ino == by_name.st_ino &&
        ::unlink(path.c_str()) == 0)
      ++removed;
    ::close(fd);
  }
  if (removed > 0) changed();
  return removed;
}

}  // namespace wv
