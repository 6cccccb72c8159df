#pragma once
// The one way a file is written: whole or not at all. The bytes go to a new
// file beside the target, reach the disc, and only then take the target's
// name; a power cut or a kill at any moment leaves either the old file or
// the new one, never half of either.

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lampcom {

// The temporary files a save makes: this prefix and six characters of
// mkstemp's. No other program's file has such a name.
inline constexpr std::string_view kSaveTempPrefix = ".lampcom-save-";

// The system calls a save makes that can fail, one by one: the system's own
// unless a test gives calls that fail at any one of them.
class SaveCalls {
 public:
  virtual ~SaveCalls() = default;
  // mkostemp(O_CLOEXEC) on a name ending in XXXXXX.
  virtual int make_temp(char* name_template);
  virtual ssize_t write(int fd, const void* bytes, std::size_t count);
  virtual int fsync(int fd);
  virtual int fchown(int fd, uid_t owner, gid_t group);
  virtual int fchmod(int fd, mode_t mode);
  virtual int close(int fd);
  virtual int rename(const char* from, const char* to);
  // Of the directory, once the file has its name.
  virtual int open_directory(const char* path);
};

struct SaveOptions {
  // For tests: the write fails with "No space left on device" once this
  // many bytes are written, as a full disc would.
  std::optional<std::size_t> fail_after;
  // For tests: the calls to make; the system's when null.
  SaveCalls* calls = nullptr;
};

// Replaces the file at `path` with exactly `bytes`, or leaves it as it was
// and throws DiscError with the reason alone ("No space left on device",
// "is a directory"); the caller names the file. A target that exists and is
// not a regular file is refused before anything is written, and so is a
// file that may not be written. A replaced file keeps its mode (and its
// owner where the user may give it); a new one gets 0666 less the umask.
void atomic_save(const std::string& path, std::span<const std::uint8_t> bytes,
                 const SaveOptions& options = {});

// Makes a name just made, renamed or removed in the directory of `path` last
// a power cut: the directory itself goes to the disc. A file system that
// cannot sync a directory is no fault; the file itself is in place already.
void sync_directory_of(const std::string& path, SaveCalls* calls = nullptr);

// Removes the temporary files of saves that were killed before their rename:
// names of kSaveTempPrefix's pattern only, regular files of this user, last
// written more than `older_than` ago (a save in progress by another copy of
// the program is younger). Returns how many were removed.
int remove_stale_save_files(const std::string& directory, std::chrono::seconds older_than);

}  // namespace lampcom
