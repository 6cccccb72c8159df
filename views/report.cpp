#include "views/report.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "shell/shell.h"
#include "text/word_wrap.h"
#include "views/view_state.h"

namespace lampcom {
namespace {

// The message stands where the views leave room: from row 20, or below
// whatever the view drew there. Row 24 keeps "PRESS ANY KEY TO CONTINUE";
// row 25, below the text window, takes a one-row message under a view that
// fills rows 1 to 24.
constexpr int kFirstMessageRow = 20;
constexpr int kLastMessageRow = ScreenModel::kScrollRows - 1;
constexpr int kBelowTheWindow = ScreenModel::kRows;
// Written from column 1, a row of 79 never moves the cursor on.
constexpr std::size_t kMessageWidth = ScreenModel::kCols - 1;

int last_drawn_row(const ScreenModel& screen) {
  for (int r = ScreenModel::kScrollRows; r >= 1; --r)
    if (screen.text(r).find_first_not_of(' ') != std::string::npos) return r;
  return 0;
}

// Where the message's first row goes so that it covers none of the view; a
// message too long for the room there covers the view's last rows.
int first_message_row(const ScreenModel& screen, int rows) {
  const int first = std::max(kFirstMessageRow, last_drawn_row(screen) + 1);
  if (first + rows - 1 <= kLastMessageRow) return first;
  if (rows == 1) return kBelowTheWindow;
  return kLastMessageRow - rows + 1;
}

}  // namespace

void printer_fault_message(Session& s, const PrinterError& fault) {
  // The whole reason, broken at blanks; a long path is broken where the row ends.
  const auto rows = word_wrap(std::string(" PRINTER FAULT: ") + fault.what(), kMessageWidth);
  const int count = static_cast<int>(rows.size());
  const int first = first_message_row(s.screen(), count);
  const std::string blank_row(ScreenModel::kCols, ' ');
  for (int i = 0; i < count; ++i) {
    write_at(s, first + i, 1, blank_row, kBlackOnWhite, false);
    write_at(s, first + i, 1, rows[static_cast<std::size_t>(i)], kBlackOnGreen, false);
  }
  set_colour(s, kBlackOnWhite);
  press_any_key(s);
  for (int i = 0; i < count; ++i) write_at(s, first + i, 1, blank_row, false);
}

void print_file_heading(Session& s) {
  s.printer.print("      CONTROL DATA FILE :-");
  s.printer.print_line(s.state.entered_file_name);
  s.printer.print_line();
}

void printed_report(Session& s, const std::function<void()>& body) {
  if (view_state(s).report_open) {
    body();  // part of a larger report, which ends it
    return;
  }
  view_state(s).report_open = true;
  try {
    body();
    view_state(s).report_open = false;
    s.printer.end_report();
  } catch (const PrinterError& fault) {
    view_state(s).report_open = false;
    view_state(s).hard_copy_flag.clear();
    printer_fault_message(s, fault);
  } catch (...) {
    // Quit, restart or another fault: what was printed goes out, as it had
    // on LPT1. That exit is what matters now, so a printer that fails here
    // too does not replace it.
    view_state(s).report_open = false;
    view_state(s).hard_copy_flag.clear();
    try {
      s.printer.end_report();
    } catch (const PrinterError&) {
    }
    throw;
  }
}

}  // namespace lampcom
