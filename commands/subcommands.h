#pragma once
// The commands beside the menus: `lampcom NAME ARGS...`. Each runs without
// the terminal's screen, writes its findings to standard output and its
// errors to standard error, and returns the exit status.

#include <span>
#include <string_view>

namespace lampcom {

struct Subcommand {
  std::string_view name;
  std::string_view summary;  // one line for `lampcom --help`
  // The arguments after the command's name. Null for a command that is a
  // program of its own:
  int (*run)(std::span<const std::string_view> args);
  // the program (beside T, in libexec/lampcom) that takes the same arguments.
  std::string_view program;
};

// Every command, in the order `lampcom --help` lists them.
std::span<const Subcommand> subcommands();
const Subcommand* find_subcommand(std::string_view name);

}  // namespace lampcom
