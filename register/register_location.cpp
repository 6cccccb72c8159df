/*
 * Chooses the register's path and derives from it the name of a spare file in the user's state
 * directory. Nothing is created here.
 */
#include "register/register_location.h"

#include <cstdlib>
#include <filesystem>

#include "register/fallback_file.h"

namespace lampcom::reg {

std::string register_path(const std::optional<std::string>& option) {
  // An empty option counts as not given, like an empty variable below.
  if (option && !option->empty()) return *option;
  const char* env = std::getenv("LAMPCOM_REGISTER");
  return env && *env ? env : kDefaultRegister;
}

std::string spare_fallback_for(const std::string& path) {
  std::filesystem::path dir;
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/')
    dir = std::filesystem::path(state) / "lampcom";
  else if (const char* home = std::getenv("HOME"); home && *home == '/')
    dir = std::filesystem::path(home) / ".local" / "state" / "lampcom";
  else
    return {};
  std::error_code ec;
  std::string name =
      std::filesystem::absolute(fallback_path_for(path), ec).lexically_normal().string();
  if (ec) return {};
  // The whole path becomes one file name, so registers of the same name in different directories
  // keep separate spare files: /a/x.db gives %a%x.REG.txt.
  for (auto& c : name)
    if (c == '/') c = '%';
  return (dir / name).string();
}

}  // namespace lampcom::reg
