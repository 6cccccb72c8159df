/*
 * Finds a help file or program by trying the working directory, then the session's directories in
 * order, where the first hit wins. Both finders share first_in, whose empty result means not
 * found; they then hand back the bare name, so a caller never gets an empty path for a real name.
 */
#include "shell/help_files.h"

namespace lampcom {
namespace {

std::string first_in(Session& s, const std::string& name, const std::vector<std::string>& dirs) {
  for (const auto& dir : dirs) {
    if (dir.empty()) continue;
    const std::string path = dir.back() == '/' ? dir + name : dir + "/" + name;
    if (s.platform.disc.exists(path)) return path;
  }
  return {};
}

}  // namespace

std::string find_help_text(Session& s, const std::string& name) {
  if (s.platform.disc.exists(name)) return name;
  const std::string found = first_in(s, name, s.help_paths.text_dirs);
  return found.empty() ? name : found;
}

std::string find_help_program(Session& s, const std::string& name) {
  if (s.platform.disc.exists(name)) return "./" + name;
  const std::string found = first_in(s, name, s.help_paths.program_dirs);
  return found.empty() ? name : found;
}

}  // namespace lampcom
