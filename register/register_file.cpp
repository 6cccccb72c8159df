#include "register/register_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/file_kind.h"
#include "register/sqlite_handle.h"

namespace lampcom::reg {
namespace {

[[noreturn]] void refuse(const std::string& path, const std::string& why,
                         const std::string& brief) {
  throw RegisterError(path + ": " + why, brief);
}

[[noreturn]] void fail(const std::string& path, int error) {
  const char* brief = error == EROFS    ? "read-only"
                      : error == ENOSPC ? "disc full"
                      : error == EACCES ? "not allowed"
                                        : nullptr;
  refuse(path, std::strerror(error), brief ? brief : std::strerror(error));
}

}  // namespace

RegisterFile open_register_file(const std::string& path, bool may_create) {
  if (path.empty()) throw RegisterError("an empty register name", "no name");
  for (int attempt = 0;; ++attempt) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) {
      if (errno != ENOENT) fail(path, errno);
      if (!may_create) refuse(path, "no register here", "no register");
      // O_EXCL also refuses a link that appeared meanwhile, dangling or not.
      const int made =
          ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
      if (made < 0 && errno != EEXIST) fail(path, errno);
      if (made >= 0) ::close(made);
      if (attempt > 3) refuse(path, "changes while it is opened", "changing");
      continue;  // looked at again, as anyone else would find it
    }
    struct stat target = link;
    if (S_ISLNK(link.st_mode) && ::stat(path.c_str(), &target) != 0) {
      if (errno == ENOENT)
        refuse(path, "a symbolic link to nothing; not a register", "a dangling link");
      fail(path, errno);
    }
    if (auto why = not_a_file_reason(target.st_mode)) refuse(path, *why, "not a file");
    // O_NONBLOCK: what is opened may have been swapped for a FIFO since the
    // look, and a FIFO's open waits for a writer; fstat judges the open file.
    RegisterFile f;
    f.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (f.fd < 0) fail(path, errno);
    struct stat held {};
    if (::fstat(f.fd, &held) != 0 || !S_ISREG(held.st_mode)) {
      const int e = errno;
      ::close(f.fd);
      if (!S_ISREG(held.st_mode)) refuse(path, *not_a_file_reason(held.st_mode), "not a file");
      fail(path, e);
    }
    f.device = held.st_dev;
    f.inode = held.st_ino;
    f.empty = held.st_size == 0;
    struct statvfs medium {};
    f.read_only_medium = ::fstatvfs(f.fd, &medium) == 0 && (medium.f_flag & ST_RDONLY);
    return f;
  }
}

bool same_file(const RegisterFile& a, const RegisterFile& b) {
  return a.device == b.device && a.inode == b.inode;
}

std::string register_uri(const std::string& path, bool read_only, bool immutable) {
  // Every byte a URI could read as its own (?, #, %) and anything not plain
  // goes as %XX; a relative name stays relative.
  std::string uri = "file:";
  // "file://x" would name a host.
  const std::size_t from = path.find_first_not_of('/') == std::string::npos
                               ? 0
                               : (path[0] == '/' ? path.find_first_not_of('/') - 1 : 0);
  for (const char ch : path.substr(from)) {
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || std::strchr("/-_.~", ch)) {
      uri += ch;
    } else {
      char esc[4];
      std::snprintf(esc, sizeof esc, "%%%02X", c);
      uri += esc;
    }
  }
  if (read_only) uri += immutable ? "?mode=ro&immutable=1" : "?mode=ro";
  return uri;
}

}  // namespace lampcom::reg
