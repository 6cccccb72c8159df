/*
 * Sorts a file's mode into a phrase that says why it is refused, or nothing for a regular file.
 */
#include "files/file_kind.h"

#include <sys/stat.h>

namespace lampcom {

std::optional<std::string> not_a_file_reason(mode_t mode) {
  if (S_ISREG(mode)) return std::nullopt;
  if (S_ISDIR(mode)) return "is a directory";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
  if (S_ISFIFO(mode)) return "is a FIFO (a named pipe), not a file";
  if (S_ISSOCK(mode)) return "is a socket, not a file";
  return "is not a regular file";
}

std::optional<std::string> not_a_file_reason(const std::string& path) {
  struct stat st {};
  // Any failure of stat, not only a missing name, gives no reason here; the caller meets it in its
  // own later calls.
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return not_a_file_reason(st.st_mode);
}

}  // namespace lampcom
