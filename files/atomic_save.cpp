#include "files/atomic_save.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "files/file_kind.h"
#include "platform/errors.h"

namespace lampcom {
namespace {

// The characters mkstemp puts in place of its XXXXXX.
constexpr std::size_t kTempSuffixLength = 6;

[[noreturn]] void refuse(int err) {
  throw DiscError(std::strerror(err));
}

std::string directory_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

SaveCalls& system_calls() {
  // No state: every call goes straight to the system.
  static SaveCalls calls;
  return calls;
}

// Closes the temporary file and takes it away; the target was never touched.
class TempFile {
 public:
  TempFile(const std::string& directory, SaveCalls& calls)
      : path_(directory + "/" + std::string(kSaveTempPrefix) + "XXXXXX"), calls_(calls) {
    // In the target's own directory: a rename within one file system is the
    // only step that replaces a file in one go.
    fd_ = calls_.make_temp(path_.data());
    if (fd_ < 0) refuse(errno);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!renamed_) ::unlink(path_.c_str());
  }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  void close() {
    const int fd = fd_;
    fd_ = -1;
    // A file system that writes late (NFS) reports a lost write only here.
    if (calls_.close(fd) != 0) refuse(errno);
  }
  void renamed() { renamed_ = true; }

 private:
  std::string path_;
  SaveCalls& calls_;
  int fd_ = -1;
  bool renamed_ = false;
};

void write_all(int fd, std::span<const std::uint8_t> bytes, const SaveOptions& options,
               SaveCalls& calls) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t chunk = bytes.size() - done;
    if (options.fail_after) {
      if (done >= *options.fail_after) refuse(ENOSPC);
      chunk = std::min(chunk, *options.fail_after - done);
    }
    const ssize_t n = calls.write(fd, bytes.data() + done, chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) refuse(errno);
    done += static_cast<std::size_t>(n);
  }
}

bool own_temporary_name(const char* name) {
  const std::string_view n(name);
  if (!n.starts_with(kSaveTempPrefix) || n.size() != kSaveTempPrefix.size() + kTempSuffixLength)
    return false;
  return std::all_of(n.begin() + static_cast<std::ptrdiff_t>(kSaveTempPrefix.size()), n.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

int SaveCalls::make_temp(char* name_template) {
  return ::mkostemp(name_template, O_CLOEXEC);
}
ssize_t SaveCalls::write(int fd, const void* bytes, std::size_t count) {
  return ::write(fd, bytes, count);
}
int SaveCalls::fsync(int fd) {
  return ::fsync(fd);
}
int SaveCalls::fchown(int fd, uid_t owner, gid_t group) {
  return ::fchown(fd, owner, group);
}
int SaveCalls::fchmod(int fd, mode_t mode) {
  return ::fchmod(fd, mode);
}
int SaveCalls::close(int fd) {
  return ::close(fd);
}
int SaveCalls::rename(const char* from, const char* to) {
  return ::rename(from, to);
}
int SaveCalls::open_directory(const char* path) {
  return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

void atomic_save(const std::string& path, std::span<const std::uint8_t> bytes,
                 const SaveOptions& options) {
  if (path.empty()) throw DiscError("an empty name");
  // A device, a FIFO or a directory of that name is not the user's file: the
  // rename would put a regular file in its place.
  if (const auto reason = not_a_file_reason(path)) throw DiscError(*reason);
  struct stat old {};
  const bool replacing = ::stat(path.c_str(), &old) == 0;
  // A file that may not be written stays as it is, as a read-only file did
  // under DOS, although the rename could replace it.
  if (replacing && ::access(path.c_str(), W_OK) != 0) refuse(errno);

  SaveCalls& calls = options.calls != nullptr ? *options.calls : system_calls();
  TempFile temp(directory_of(path), calls);
  write_all(temp.fd(), bytes, options, calls);
  // The bytes on the disc before the name points at them: otherwise a power
  // cut after the rename could leave the name on an empty file.
  if (calls.fsync(temp.fd()) != 0) refuse(errno);
  // mkstemp makes a file for its owner only. A replaced file keeps its own
  // mode (a 0600 file stays private) and, where the user may, its owner; a
  // new one gets the usual mode of the user's umask.
  mode_t mode = old.st_mode & 07777;
  if (replacing) {
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
      if (calls.fchown(temp.fd(), old.st_uid, old.st_gid) != 0) {
        // Only root may give a file away; anyone else's new file stays
        // their own, which is no reason to refuse the save.
      }
    }
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (calls.fchmod(temp.fd(), mode) != 0) refuse(errno);
  temp.close();
  // The one step that replaces the file: the name points at the old bytes or
  // at the new ones, never at neither.
  if (calls.rename(temp.path().c_str(), path.c_str()) != 0) refuse(errno);
  temp.renamed();
  // The rename is a change of the directory: it lasts through a power cut
  // only once the directory itself is on the disc.
  sync_directory_of(path, &calls);
}

void sync_directory_of(const std::string& path, SaveCalls* given) {
  SaveCalls& calls = given != nullptr ? *given : system_calls();
  const int dir = calls.open_directory(directory_of(path).c_str());
  if (dir >= 0) {
    calls.fsync(dir);
    calls.close(dir);
  }
}

int remove_stale_save_files(const std::string& directory, std::chrono::seconds older_than) {
  DIR* d = ::opendir(directory.c_str());
  if (d == nullptr) return 0;
  const std::time_t limit = std::time(nullptr) - static_cast<std::time_t>(older_than.count());
  int removed = 0;
  while (dirent* e = ::readdir(d)) {
    if (!own_temporary_name(e->d_name)) continue;
    struct stat st {};
    // lstat: a link of that name is not a save's file, whatever it leads to.
    if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_mtime >= limit) continue;
    if (::unlinkat(::dirfd(d), e->d_name, 0) == 0) ++removed;
  }
  ::closedir(d);
  return removed;
}

}  // namespace lampcom
