#pragma once
// The one path of every command beside the menus: its name in every
// message, the one way it refuses, and standard output checked at the end.

#include <chrono>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "options/command_args.h"

namespace lampcom {

class CommandRun {
 public:
  // `command` as the user typed it after "lampcom" ("check"); empty for the
  // program's own options.
  CommandRun(std::string_view command, std::ostream& err);

  // "lampcom check", or "lampcom".
  const std::string& program() const { return program_; }
  // With --quiet a command says nothing, and only its status tells.
  void set_quiet(bool quiet) { quiet_ = quiet; }

  // One line on standard error, "lampcom check: MESSAGE", control
  // characters escaped; the status 2.
  int refuse(std::string_view message) const;
  // "lampcom check: NAME: REASON": the file, named once.
  int refuse(std::string_view name, std::string_view reason) const;
  // A command line that does not say what to do: the message and the hint
  // to --help, status 2, said even with --quiet.
  int usage(std::string_view message) const;
  // Bad arguments end the command as usage(), --help with `help` on `out`
  // and --version with the version, each with status 0; nothing when the
  // command goes on.
  std::optional<int> usage_or_help(const ParsedArgs& p, std::string_view help,
                                   std::ostream& out) const;
  // The command's status once `out` has taken everything it was given;
  // when it could not (a full disc, a file closed under it), 2 and the
  // reason, as coreutils' close_stdout.
  int finish(std::ostream& out, int status) const;

 private:
  std::string command_;
  std::string program_;
  std::ostream& err_;
  bool quiet_ = false;
};

// A command as its program's main runs it: standard output through a
// stream that keeps why a write failed, standard error, and the status
// after standard output is checked.
using CommandFunction = int (*)(std::span<const std::string_view> args, std::ostream& out,
                                std::ostream& err);
int run_command(std::string_view command, CommandFunction function,
                std::span<const std::string_view> args);
// Text the program itself prints (its --help, its --version) the same way.
int print_program_text(std::string_view text);

// Today in local time, yyyy-mm-dd: what --today stands for when not given.
std::string today_text();
// The same day as a date.
std::chrono::year_month_day local_today();

}  // namespace lampcom
