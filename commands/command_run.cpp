/*
 * Gives a command its output stream, its messages and its exit status. run_command wraps standard
 * output in a stream, calls the command with it and std::cerr, and passes the status through
 * finish, so a failed write turns the result into 2. The messages share one program name, and
 * refuse, usage and usage_or_help hand back the status for the caller to return.
 */
#include "commands/command_run.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <iostream>

#include "commands/command_line.h"
#include "files/output_stream.h"
#include "text/shown_name.h"

namespace lampcom {

CommandRun::CommandRun(std::string_view command, std::ostream& err)
    : command_(command),
      program_(command.empty() ? "lampcom" : "lampcom " + std::string(command)),
      err_(err) {}

int CommandRun::refuse(std::string_view message) const {
  if (!quiet_) err_ << program_ << ": " << shown_name(message) << '\n';
  return 2;
}

// Joined before the other overload runs, so the name is escaped, and silenced by --quiet, just as
// the reason is.
int CommandRun::refuse(std::string_view name, std::string_view reason) const {
  return refuse(std::string(name) + ": " + std::string(reason));
}

int CommandRun::usage(std::string_view message) const {
  return program_usage_error(program_, shown_name(message), err_);
}

// Errors are looked at first, then help, then version: a parse error ends in status 2 even beside
// --help, and a line with both --help and --version prints the help alone.
std::optional<int> CommandRun::usage_or_help(const ParsedArgs& p, std::string_view help,
                                             std::ostream& out) const {
  if (!p.error.empty()) return usage(p.error);
  if (p.has(kHelpOption.name)) {
    out << help;
    return 0;
  }
  if (p.has(kVersionOption.name)) {
    out << version_text(program_);
    return 0;
  }
  return std::nullopt;
}

int CommandRun::finish(std::ostream& out, int status) const {
  const std::string failure = output_failure(out);
  if (failure.empty()) return status;
  // Said even with --quiet: a status 0 or 1 would claim output that was lost.
  err_ << program_ << ": standard output: " << failure << '\n';
  return 2;
}

int run_command(std::string_view command, CommandFunction function,
                std::span<const std::string_view> args) {
  DescriptorBuffer buffer(STDOUT_FILENO);
  std::ostream out(&buffer);
  const int status = function(args, out, std::cerr);
  return CommandRun(command, std::cerr).finish(out, status);
}

int print_program_text(std::string_view text) {
  // The span points at the parameter itself, which lives until run_command returns.
  return run_command(
      {},
      [](std::span<const std::string_view> args, std::ostream& out, std::ostream&) {
        out << args.front();
        return 0;
      },
      std::span(&text, 1));
}

std::chrono::year_month_day local_today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0: 127 and 6 become 2027 and July.
  return {std::chrono::year{local.tm_year + 1900},
          std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
          std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

std::string today_text() {
  const std::chrono::year_month_day d = local_today();
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(d.year()),
                static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
  return text;
}

}  // namespace lampcom
