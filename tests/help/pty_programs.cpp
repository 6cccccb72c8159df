/*
 * Sets up what a pty test runs and reads: a shell script, a directory of tool links, and text with
 * its lines numbered.
 */
#include "tests/help/pty_programs.h"

#include <string>

namespace lampcom::testing {

std::string command_script(const TempDir& dir, const std::string& name,
                           const std::string& command_line) {
  // The exec replaces the shell, so the process the terminal started becomes the program itself.
  dir.write(name, "#!/bin/sh\nexec " + command_line + "\n");
  std::filesystem::permissions(dir.file(name), std::filesystem::perms::owner_all);
  return dir.file(name).string();
}

bool link_tools(const std::filesystem::path& dir, std::initializer_list<const char*> tools) {
  std::filesystem::create_directories(dir);
  for (const char* tool : tools) {
    bool found = false;
    for (const char* bin : {"/usr/bin/", "/bin/", "/usr/local/bin/"}) {
      const std::filesystem::path path = std::string(bin) + tool;
      if (std::filesystem::exists(path)) {
        // This throws when the link exists already, so a tool named twice ends in an exception,
        // not in false.
        std::filesystem::create_symlink(path, dir / tool);
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  return true;
}

std::string numbered_lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    text += (i < 10 ? "line 0" : "line ") + std::to_string(i) + "\n";
  }
  return text;
}

}  // namespace lampcom::testing
