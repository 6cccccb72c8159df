#include "views/report.h"

#include "shell/shell.h"

namespace lampcom {

void printer_fault_message(Session& s, const PrinterError& fault) {
  clear_rows(s, 17);
  write_at(s, 20, 1, within_row(std::string(" PRINTER FAULT: ") + fault.what(), 1), kBlackOnGreen);
  set_colour(s, kBlackOnWhite);
  press_any_key(s);
  clear_rows(s, 17);
}

void print_file_heading(Session& s) {
  s.printer.print("      CONTROL DATA FILE :-");
  s.printer.print_line(s.state.entered_file_name);
  s.printer.print_line();
}

void printed_report(Session& s, const std::function<void()>& body) {
  if (s.view.report_open) {
    body();  // part of a larger report, which ends it
    return;
  }
  s.view.report_open = true;
  try {
    body();
    s.view.report_open = false;
    s.printer.end_report();
  } catch (const PrinterError& fault) {
    s.view.report_open = false;
    s.view.hard_copy_flag.clear();
    printer_fault_message(s, fault);
  } catch (...) {
    // Quit, restart or another fault: what was printed goes out, as it had
    // on LPT1. That exit is what matters now, so a printer that fails here
    // too does not replace it.
    s.view.report_open = false;
    s.view.hard_copy_flag.clear();
    try {
      s.printer.end_report();
    } catch (const PrinterError&) {
    }
    throw;
  }
}

}  // namespace lampcom
