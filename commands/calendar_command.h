#pragma once
// lampcom calendar FILE: the schedule's year as a one-page PDF (or text).

#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace lampcom {

// Exit status 0 when the calendar was written (and printed, with --print),
// 2 when the file could not be read, had no year to draw, or the calendar
// could not be written or printed.
int calendar_command(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

// A PDF through lp as a job named `title`, started directly: the name is one
// argument, never read by a shell. Throws PrinterError, naming `what`, when
// lp does not take it.
void print_pdf(const std::string& path, const std::string& title, const std::string& what);

}  // namespace lampcom
