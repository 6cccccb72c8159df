#include "commands/command_line.h"

#include "commands/subcommands.h"

#ifndef LAMPCOM_BUILD_ID
#define LAMPCOM_BUILD_ID "unknown"
#endif

namespace lampcom {
namespace {

constexpr std::string_view kUsageHead =
    "Usage: lampcom [--com1 DEVICE] [--lpt1 FILE]\n"
    "       lampcom COMMAND [ARGS...]\n"
    "       lampcom --help | --version\n"
    "\n"
    "Prepares a year of timing data for BEACONEER units (switch tables, a\n"
    "12-month schedule, the BST/GMT changeover dates), keeps it as control data\n"
    "files in the current directory, and exchanges it with a unit or a Psion\n"
    "Organiser over the serial port. Without a command it runs the menus on the\n"
    "terminal (at least 80 x 25); start it in the directory that holds the data\n"
    "files (abcdefgh.MYY, name.SCH, name.TBL, P*.LOG).\n"
    "\n"
    "Options:\n"
    "  --com1 DEVICE  the serial device for COM1 (as LAMPCOM_COM1)\n"
    "  --lpt1 FILE    append printed lines to FILE instead of printing (as\n"
    "                 LAMPCOM_LPT1)\n"
    "  --help         print this text and exit\n"
    "  --version      print the version and exit\n";

constexpr std::string_view kUsageTail =
    "\n"
    "Environment:\n"
    "  LAMPCOM_COM1   serial device for COM1 (default /dev/ttyS0), 4800 bit/s 8N1\n"
    "  LAMPCOM_LPT1   file that printed lines are appended to; without it each\n"
    "                 report goes to the default printer through lp\n"
    "  NO_COLOR       draw without colours (the pairs are told apart by reverse video)\n"
    "\n"
    "See lampcom(1) for the menus, keys and files.\n";

}  // namespace

CommandLine parse_command_line(std::span<const std::string_view> args) {
  CommandLine c;
  auto fail = [&c](std::string message) {
    c.action = CommandLine::Action::kError;
    c.error = std::move(message);
    return c;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    if (a == "--help" || a == "-h") {
      c.action = CommandLine::Action::kHelp;
      return c;
    }
    if (a == "--version" || a == "-V") {
      c.action = CommandLine::Action::kVersion;
      return c;
    }
    for (auto [name, target] : {std::pair{std::string_view("--com1"), &c.com1},
                                std::pair{std::string_view("--lpt1"), &c.lpt1}}) {
      if (a == name) {
        if (i + 1 >= args.size() || args[i + 1].empty())
          return fail("option " + std::string(name) + " needs a value");
        *target = std::string(args[++i]);
        goto next;
      }
      const std::string prefix = std::string(name) + "=";
      if (a.starts_with(prefix)) {
        if (a.size() == prefix.size())
          return fail("option " + std::string(name) + " needs a value");
        *target = std::string(a.substr(prefix.size()));
        goto next;
      }
    }
    if (a.starts_with("-")) return fail("unknown option '" + std::string(a) + "'");
    return fail("unknown command '" + std::string(a) + "'");
  next:;
  }
  return c;
}

std::string usage_text() {
  std::string text(kUsageHead);
  if (!subcommands().empty()) {
    text += "\nCommands (lampcom COMMAND --help for each):\n";
    for (const auto& c : subcommands()) {
      std::string name = "  " + std::string(c.name);
      name.resize(std::max<std::size_t>(name.size() + 1, 17), ' ');
      text += name + std::string(c.summary) + "\n";
    }
  }
  text += kUsageTail;
  return text;
}

std::string version_text() {
  return "lampcom 2.0 (build " LAMPCOM_BUILD_ID ")\n";
}

}  // namespace lampcom
