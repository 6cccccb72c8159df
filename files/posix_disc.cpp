#include "files/posix_disc.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "files/atomic_save.h"
#include "files/bounded_read.h"
#include "platform/errors.h"
#include "files/relative_names.h"

namespace lampcom {
namespace {

std::string error_text(const std::string& what, const std::string& name, int err) {
  return what + " " + name + ": " + std::strerror(err);
}

std::string default_aside_directory() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp != nullptr && *tmp == '/' ? tmp : "/tmp";
}

bool is_regular(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A name with a 0 byte (an extended key typed into it) would reach the host
// cut short, and so name another file: such a name is no file at all.
bool holdable(const std::string& name) {
  return !name.empty() && name.find('\0') == std::string::npos;
}

bool writable_name(const std::string& name) {
  return holdable(name) && stays_below_working_directory(name);
}

// Directory part (with its slash) and file part of a name.
std::pair<std::string, std::string> split(const std::string& name) {
  const auto slash = name.find_last_of('/');
  if (slash == std::string::npos) return {"", name};
  return {name.substr(0, slash + 1), name.substr(slash + 1)};
}

}  // namespace

PosixDisc::PosixDisc(std::string directory, std::string aside_directory)
    : directory_(std::move(directory)), aside_directory_(std::move(aside_directory)) {
  if (directory_.empty()) directory_ = ".";
  if (aside_directory_.empty()) aside_directory_ = default_aside_directory();
}

bool PosixDisc::inside_directory(const std::string& path) const {
  // A folder of the name may be a link that leads elsewhere: compare where
  // the folder really is with where the working directory really is.
  const auto slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  char* real_folder = ::realpath(folder.c_str(), nullptr);
  char* real_base = ::realpath(directory_.c_str(), nullptr);
  // A folder that is not there cannot lead anywhere; the write itself fails.
  bool inside = real_folder == nullptr;
  if (real_folder && real_base) {
    const std::string f = real_folder, b = real_base;
    inside = f == b || (f.size() > b.size() && f.compare(0, b.size(), b) == 0 &&
                        (b == "/" || f[b.size()] == '/'));
  }
  std::free(real_folder);
  std::free(real_base);
  return inside;
}

std::string PosixDisc::host_path(const std::string& name) {
  const std::string base = name.starts_with('/') ? "" : directory_ + "/";
  const std::string exact = base + name;
  struct stat st {};
  if (::lstat(exact.c_str(), &st) == 0) return exact;
  auto [dir_part, file_part] = split(name);
  const std::string dir = base + (dir_part.empty() ? "." : dir_part);
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return exact;
  std::string found = exact;
  while (dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, file_part.c_str()) == 0) {
      found = base + dir_part + e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

std::optional<std::vector<std::uint8_t>> PosixDisc::read_file(const std::string& name,
                                                              std::size_t max_bytes) {
  if (!holdable(name)) return std::nullopt;
  try {
    return read_bounded(host_path(name), max_bytes, Beyond::kLeftUnread);
  } catch (const DiscError&) {
    return std::nullopt;
  }
}

void PosixDisc::write_file(const std::string& name, std::span<const std::uint8_t> bytes) {
  if (!writable_name(name)) throw DiscError("not a name a file can have");
  const std::string path = host_path(name);
  if (!inside_directory(path)) throw DiscError(name + " lies outside the working directory");
  try {
    atomic_save(path, bytes, SaveOptions{fail_after_});
  } catch (const DiscError& e) {
    throw DiscError("cannot write " + name + ": " + e.what());
  }
}

std::string PosixDisc::write_aside(const std::string& name, std::span<const std::uint8_t> bytes) {
  if (!holdable(name) || name.find('/') != std::string::npos)
    throw DiscError("not a name a file can have");
  // A folder of its own, made for this file alone: in a shared directory
  // such as /tmp a name another user can guess is a name they can take.
  std::string folder = aside_directory_ + "/lampcom-XXXXXX";
  if (::mkdtemp(folder.data()) == nullptr)
    throw DiscError("cannot make a folder in " + aside_directory_ + ": " + std::strerror(errno));
  const std::string path = folder + "/" + name;
  try {
    atomic_save(path, bytes);
  } catch (const DiscError& e) {
    ::rmdir(folder.c_str());
    throw DiscError("cannot write " + path + ": " + e.what());
  }
  return path;
}

void PosixDisc::remove_file(const std::string& name) {
  if (!writable_name(name)) throw DiscError("not a name a file can have");
  const std::string path = host_path(name);
  if (!inside_directory(path)) throw DiscError(name + " lies outside the working directory");
  if (!is_regular(path)) throw DiscError(name + " is not a file that can be erased");
  if (::unlink(path.c_str()) != 0) throw DiscError(error_text("cannot erase", name, errno));
}

std::vector<std::string> PosixDisc::list_names() {
  std::vector<std::string> names;
  DIR* d = ::opendir(directory_.c_str());
  if (d == nullptr) return names;
  while (dirent* e = ::readdir(d)) {
    if (e->d_name[0] == '.') continue;
    if (e->d_type == DT_REG) {
      names.emplace_back(e->d_name);
    } else if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
      if (is_regular(directory_ + "/" + e->d_name)) names.emplace_back(e->d_name);
    }
  }
  ::closedir(d);
  return names;
}

bool PosixDisc::exists(const std::string& name) {
  return holdable(name) && is_regular(host_path(name));
}

}  // namespace lampcom
