#include "desktop/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace wv {
namespace fs = std::filesystem;
namespace {

// Links followed, as the system does, before a loop is assumed.
constexpr int MAX_LINK_DEPTH = 40;
constexpr char TEMPORARY_NAME[] = ".wvexport-XXXXXX";

// The file a name stands for: a chain of links followed to its end (which
// may not exist yet). ELOOP when the chain does not end.
bool resolve_links(const std::string& path, std::string& target, int& err) {
  fs::path p(path);
  for (int depth = 0; depth < MAX_LINK_DEPTH; ++depth) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(p, ec))) {
      target = p.string();
      return true;
    }
    const fs::path next = fs::read_symlink(p, ec);
    if (ec) {
      err = ec.value();
      return false;
    }
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  err = ELOOP;
  return false;
}

std::string directory_of(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

}  // namespace

bool write_host_file(const std::string& path, const std::string& bytes,
                     std::string& error) {
  auto refuse = [&](const std::string& reason) {
    error = "cannot write " + path + ": " + reason;
    return false;
  };
  std::string target;
  int err = 0;
  if (!resolve_links(path, target, err)) return refuse(std::strerror(err));
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (!exists && errno != ENOENT) return refuse(std::strerror(errno));
  if (exists && !S_ISREG(existing.st_mode))
    return refuse("it is not a regular file");
  // A write-protected file stays as it is, as dxf2wire leaves its
  // destination.
  if (exists && ::access(target.c_str(), W_OK) != 0)
    return refuse(std::strerror(errno));

  std::string temporary = directory_of(target) + "/" + TEMPORARY_NAME;
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return refuse(std::strerror(errno));
  std::size_t done = 0;
  bool ok = true;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  int saved = errno;
  if (ok) {
    // A replaced file keeps its mode; a new one gets the mode a new file
    // would (mkstemp makes it 0600).
    mode_t mode = 0;
    if (exists) {
      mode = existing.st_mode & 07777;
    } else {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0) {
      ok = false;
      saved = errno;
    }
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (ok && ::rename(temporary.c_str(), target.c_str()) == 0) return true;
  if (ok) saved = errno;
  ::unlink(temporary.c_str());
  return refuse(std::strerror(saved));
}

bool same_host_file(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  std::string ta, tb;
  int err = 0;
  if (!resolve_links(a, ta, err) || !resolve_links(b, tb, err)) return false;
  std::error_code ec;
  const fs::path pa = fs::weakly_canonical(fs::absolute(ta, ec), ec);
  const fs::path pb = fs::weakly_canonical(fs::absolute(tb, ec), ec);
  return pa == pb;
}

}  // namespace wv
