#pragma once
// The program's own options. The menus take none; these only say where the
// PC's devices are, and the usual --help and --version.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lampcom {

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kError };
  Action action = Action::kRun;
  std::optional<std::string> com1;           // --com1 DEVICE
  std::optional<std::string> lpt1;           // --lpt1 FILE
  std::optional<std::string> register_file;  // --register FILE
  bool read_unit = false;                    // --read-unit
  std::string error;                         // one line, for kError
};

// The arguments after the program's name.
CommandLine parse_command_line(std::span<const std::string_view> args);
std::string usage_text();
std::string version_text(std::string_view program = "lampcom");

}  // namespace lampcom
