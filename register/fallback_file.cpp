#include "register/fallback_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "files/atomic_save.h"
#include "platform/descriptor.h"
#include "register/sqlite_handle.h"

namespace lampcom::reg {
namespace {

[[noreturn]] void fail(const std::string& path, int error) {
  const char* brief = error == ENOSPC ? "disc full" : error == EROFS ? "read-only" : nullptr;
  throw RegisterError(path + ": " + std::strerror(error), brief ? brief : std::strerror(error));
}

void write_whole(const std::string& path, int fd, const std::string& bytes) {
  if (const int error = write_all(fd, bytes)) fail(path, error);
}

// The file open and locked, and still the one under its name: a program
// taking the lines in removes the file once it has taken them all, so a lock
// won on a removed file is given up and the name opened again. -1 when the
// file is not there and the flags do not make it.
int open_locked(const std::string& path, int flags) {
  for (;;) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == ENOENT && !(flags & O_CREAT)) return -1;
      fail(path, errno);
    }
    if (::flock(fd, LOCK_EX) != 0) {
      const int e = errno;
      ::close(fd);
      fail(path, e);
    }
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
        held.st_ino == named.st_ino && held.st_dev == named.st_dev)
      return fd;
    ::close(fd);
  }
}

}  // namespace

std::string fallback_path_for(const std::string& register_path) {
  const auto slash = register_path.rfind('/');
  const auto dot = register_path.rfind('.');
  const bool has_ext = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return (has_ext ? register_path.substr(0, dot) : register_path) + ".REG.txt";
}

void append_line(const std::string& path, const std::string& line, bool make_directory) {
  if (make_directory) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  }
  // Under the lock a program taking the lines in holds while it works.
  const int fd = open_locked(path, O_WRONLY | O_APPEND | O_CREAT);
  struct stat st {};
  ::fstat(fd, &st);
  try {
    write_whole(path, fd, line + "\n");
    if (::fsync(fd) != 0) fail(path, errno);
  } catch (...) {
    // A line cut short by a full disc would spoil the next one.
    if (::ftruncate(fd, st.st_size) == 0) ::fsync(fd);
    ::close(fd);
    throw;
  }
  ::close(fd);
  if (st.st_size == 0) sync_directory_of(path);
}

void take_lines(
    const std::string& path,
    const std::function<std::vector<std::string>(const std::vector<std::string>&)>& take) {
  const int fd = open_locked(path, O_RDWR);
  if (fd < 0) return;
  const Descriptor closer(fd);
  std::string all;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(path, errno);
    if (n == 0) break;
    all.append(buffer, static_cast<std::size_t>(n));
  }
  std::vector<std::string> lines;
  for (std::size_t from = 0; from < all.size();) {
    auto end = all.find('\n', from);
    if (end == std::string::npos) end = all.size();
    if (end > from) lines.push_back(all.substr(from, end - from));
    from = end + 1;
  }
  const auto kept = lines.empty() ? lines : take(lines);
  if (kept.empty()) {
    // Removed while the lock is held; an appender waiting for it sees the
    // name gone and makes a new file.
    if (::unlink(path.c_str()) != 0) fail(path, errno);
    sync_directory_of(path);
    return;
  }
  std::string rest;
  for (const auto& l : kept) rest += l + "\n";
  if (::ftruncate(fd, 0) != 0) fail(path, errno);
  if (::lseek(fd, 0, SEEK_SET) != 0) fail(path, errno);
  write_whole(path, fd, rest);
  if (::fsync(fd) != 0) fail(path, errno);
}

}  // namespace lampcom::reg
