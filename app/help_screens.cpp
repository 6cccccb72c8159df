#include "app/help_screens.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/errors.h"
#include "shell/shell.h"
#include "text/dos_text.h"
#include "text/letter_case.h"

namespace lampcom {
namespace {

constexpr std::string_view kHelpMenuFile = "HELP.MEN";
constexpr std::string_view kViewer = "T";
constexpr std::string_view kPrintHelp = "PRINHELP.BAT";
constexpr std::string_view kPrintReadMe = "PRINREAD.BAT";

// HELP.MEN is one screenful of text; a bigger file is not a menu, and only
// its start is shown.
constexpr std::size_t kHelpMenuMaxBytes = 16 * 1024;
// A notice is one line on its own screen, above the key prompt.
constexpr int kNoticeRow = 20;
constexpr std::string_view kNoHelpMenu = "There is no help menu: HELP.MEN cannot be found";

struct HelpCommand {
  std::string program;
  std::vector<std::string> args;
};

void notice(Session& s, std::string_view line) {
  set_colour(s, kBlackOnWhite);
  clear_screen(s);
  write_at(s, kNoticeRow, 1, within_row(std::string(line), 1), kBlackOnGreen);
  set_colour(s, kBlackOnWhite);
  press_any_key(s);
}

// The data in memory is never touched here: a viewer that cannot be started
// only costs the operator one line and a key.
void run_help_command(Session& s, const HelpCommand& c) {
  try {
    s.platform.commands.run(find_help_program(s, c.program), c.args);
  } catch (const CommandError& e) {
    notice(s, e.what());
  }
}

HelpCommand view_text(Session& s, const std::string& text_name) {
  return {std::string(kViewer), {find_help_text(s, text_name)}};
}

// The command a key of the help menu chooses. A key that cannot stand in a
// file name (RETURN, SPACE, an extended key, a slash) chooses none. Letters
// are taken in upper case, as DOS names are.
std::optional<HelpCommand> command_for_key(Session& s, const std::string& key) {
  if (key == "P" || key == "p") return HelpCommand{std::string(kPrintHelp), {}};
  if (key == "R" || key == "r") return HelpCommand{std::string(kPrintReadMe), {}};
  if (key.size() != 1) return std::nullopt;
  const char c = key[0];
  if (c <= ' ' || c > '~' || c == '/' || c == '\\') return std::nullopt;
  return view_text(s, std::string("HELP") + upper(c) + ".TXT");
}

}  // namespace

void help_menu(Session& s) {
  const std::optional<std::vector<std::uint8_t>> menu =
      s.platform.disc.read_file(find_help_text(s, std::string(kHelpMenuFile)), kHelpMenuMaxBytes);
  if (!menu) {
    notice(s, kNoHelpMenu);
  } else {
    for (const auto& line : dos_text_lines(*menu)) s.screen().print_line(line);
    key_wait(s);
    if (auto command = command_for_key(s, s.current_key)) run_help_command(s, *command);
  }
  set_colour(s, kBlackOnWhite);
  clear_screen(s);
}

void sub_menu_help(Session& s, int n) {
  run_help_command(s, view_text(s, "HELP" + std::to_string(n) + ".TXT"));
}

}  // namespace lampcom
