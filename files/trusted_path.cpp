#include "files/trusted_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace lampcom {
namespace {

std::optional<std::string> judged(const std::filesystem::path& p, bool is_top) {
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0) return p.string() + ": " + std::strerror(errno);
  if (st.st_uid != 0 && st.st_uid != ::geteuid())
    return p.string() + ": owned by another user (uid " + std::to_string(st.st_uid) + ")";
  const bool others_write = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  // Above the path, a sticky folder keeps others from replacing what is in
  // it; the path itself must be writable by its owner alone.
  if (others_write && (is_top || !S_ISDIR(st.st_mode) || !(st.st_mode & S_ISVTX)))
    return p.string() + ": writable by others";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> untrusted_reason(const std::string& path) {
  std::error_code ec;
  // The real path: a link on the way is judged by where it leads.
  const std::filesystem::path real = std::filesystem::canonical(path, ec);
  if (ec) return path + ": " + ec.message();
  bool top = true;
  for (std::filesystem::path p = real;; p = p.parent_path()) {
    if (auto why = judged(p, top)) return why;
    top = false;
    if (p == p.root_path() || p.empty()) break;
  }
  return std::nullopt;
}

}  // namespace lampcom
