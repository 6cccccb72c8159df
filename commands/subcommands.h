#pragma once
// The commands beside the menus: `lampcom NAME ARGS...`. Each runs without
// the terminal's screen, writes its findings to standard output and its
// errors to standard error, and returns the exit status.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace lampcom {

struct Subcommand {
  std::string_view name;
  std::string_view summary;  // one line for `lampcom --help`
  // The arguments after the command's name. Null for a command that is a
  // program of its own:
  int (*run)(std::span<const std::string_view> args);
  // the program (beside T, in libexec/lampcom) that takes the same arguments.
  std::string_view program;
  // An option that hands a command that runs here to `program` all the same
  // (`check --terms` reads iCalendar files, and only lampcom-terms links
  // libical); the program gets `program_first` before the arguments.
  std::string_view program_option = {};
  std::string_view program_first = {};
};

// What lampcom-terms takes first for `lampcom check --terms ...`.
inline constexpr std::string_view kCheckWithTerms = "--check";
// What lampcom-calendar takes first for `lampcom units --sheet ...` (the
// fleet sheet is drawn with cairo).
inline constexpr std::string_view kUnitsSheetFirst = "--units-sheet";

// Every command, in the order `lampcom --help` lists them.
std::span<const Subcommand> subcommands();
const Subcommand* find_subcommand(std::string_view name);

// The arguments for the command's program when it is to run there (a
// program of its own, or its program option given); nothing when it runs
// in this process.
std::optional<std::vector<std::string_view>> program_arguments(
    const Subcommand& command, std::span<const std::string_view> args);

}  // namespace lampcom
