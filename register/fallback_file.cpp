#include "register/fallback_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "files/atomic_save.h"
#include "files/file_kind.h"
#include "platform/descriptor.h"
#include "platform/stop_signals.h"
#include "register/sqlite_handle.h"

namespace lampcom::reg {
namespace {

// The lines go to the register a piece at a time: a file of thousands of
// records is never held whole, and a stop ends the take-in between pieces
// (what was taken stays taken; the rest waits in the file).
constexpr std::size_t kPieceBytes = 1 << 20;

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
// file is not there and the flags do not make it. Only a regular file under
// the name itself: never a link followed (to a file of someone else's), nor
// a FIFO or a device whose open or read would wait for ever.
int open_locked(const std::string& path, int flags, int lock = LOCK_EX) {
  for (;;) {
    const int fd =
        ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) {
      if (errno == ENOENT && !(flags & O_CREAT)) return -1;
      if (errno == ELOOP)
        throw RegisterError(path + ": is a symbolic link, not a fallback file; left alone",
                            "a link, not a file");
      fail(path, errno);
    }
    struct stat held {};
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
      ::close(fd);
      throw RegisterError(path + ": " +
                              not_a_file_reason(held.st_mode).value_or("cannot be looked at") +
                              "; left alone",
                          "not a file");
    }
    while (::flock(fd, lock) != 0) {
      const int e = errno;
      if (e == EINTR && !stop_signal()) continue;
      ::close(fd);
      throw_if_stopped();
      fail(path, e);
    }
    struct stat named {};
    if (::lstat(path.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
        held.st_dev == named.st_dev)
      return fd;
    ::close(fd);
  }
}

// Reads the file from where it stands, a piece at a time, and hands each
// piece's whole lines (blank ones left out) to `each`.
void each_piece(const std::string& path, int fd,
                const std::function<void(std::vector<std::string>&)>& each) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) fail(path, errno);
  if (static_cast<std::uint64_t>(st.st_size) > kMostFallbackBytes)
    throw RegisterError(path + ": more than " + std::to_string(kMostFallbackBytes) +
                            " bytes, far more than records; left as it is",
                        "too large");
  std::string part;
  std::vector<char> buffer(kPieceBytes);
  std::uint64_t total = 0;
  for (bool end = false; !end;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) {
      throw_if_stopped();
      continue;
    }
    if (n < 0) fail(path, errno);
    end = n == 0;
    total += static_cast<std::uint64_t>(n);
    // A file that grows past the bound while read is not read on.
    if (total > kMostFallbackBytes)
      throw RegisterError(path + ": grew past " + std::to_string(kMostFallbackBytes) + " bytes",
                          "too large");
    part.append(buffer.data(), static_cast<std::size_t>(n));
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (;;) {
      auto line_end = part.find('\n', from);
      if (line_end == std::string::npos) {
        if (!end) break;
        line_end = part.size();
      }
      if (line_end > from) lines.push_back(part.substr(from, line_end - from));
      from = line_end + 1;
      if (from >= part.size()) break;
    }
    part.erase(0, std::min(from, part.size()));
    if (!lines.empty()) each(lines);
    throw_if_stopped();
  }
}

}  // namespace

void make_private_directories(const std::filesystem::path& dir) {
  // Each folder made 0700 whatever the umask: the records name operators,
  // hosts and sites, for the operator's eyes only. Folders already there
  // stay as they are.
  std::filesystem::path so_far;
  for (const auto& part : dir) {
    so_far /= part;
    if (part == "/" || part.empty()) continue;
    if (::mkdir(so_far.c_str(), 0700) == 0) ::chmod(so_far.c_str(), 0700);
  }
}

std::string fallback_path_for(const std::string& register_path) {
  const auto slash = register_path.rfind('/');
  const auto dot = register_path.rfind('.');
  const bool has_ext = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return (has_ext ? register_path.substr(0, dot) : register_path) + ".REG.txt";
}

void append_line(const std::string& path, const std::string& line, bool make_directory) {
  if (make_directory) make_private_directories(std::filesystem::path(path).parent_path());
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
  std::vector<std::string> kept;
  std::size_t read = 0;
  each_piece(path, fd, [&](std::vector<std::string>& lines) {
    read += lines.size();
    for (auto& l : take(lines)) kept.push_back(std::move(l));
  });
  // Nothing taken: the file stays as it is, byte for byte.
  if (read > 0 && kept.size() == read) return;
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

void read_lines(const std::string& path,
                const std::function<void(const std::vector<std::string>&)>& each) {
  // Shared: appenders hold the lock while they write, so no line is read
  // half written.
  const int fd = open_locked(path, O_RDONLY, LOCK_SH);
  if (fd < 0) return;
  const Descriptor closer(fd);
  each_piece(path, fd, [&](std::vector<std::string>& lines) { each(lines); });
}

}  // namespace lampcom::reg
