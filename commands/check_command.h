#pragma once
// lampcom check FILE...: the findings of each plan, one line each.

#include <ostream>
#include <span>
#include <string_view>

#include "terms/term_dates.h"

namespace lampcom {

// How `--terms DATES` reads the dates: read_term_dates of lampcom-terms,
// the one program that links libical. Without it, --terms is refused.
using TermDatesReader = TermDates (*)(std::string_view text, const TermReadOptions& options);

// Exit status 0 when nothing was found, 1 when something was, 2 when a file
// could not be read or the arguments are wrong.
int check_command(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);
int check_command(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                  TermDatesReader read_dates);

}  // namespace lampcom
