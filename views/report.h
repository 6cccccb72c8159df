#pragma once
// A printed report: a view, an extraction, or print all data holding all
// three. The report goes to the printer when the outermost of them ends; a
// printer that fails shows one line and the operation returns to its menu,
// the data in memory untouched.

#include <functional>

#include "platform/errors.h"
#include "shell/session.h"

namespace lampcom {

void printed_report(Session& s, const std::function<void()>& body);

// Every printed report names its file the same way: the heading with the
// entered file name, then an empty line.
void print_file_heading(Session& s);

// " PRINTER FAULT: " and the whole reason, on the rows below the view that
// was drawn (from row 20), then `press any key`.
void printer_fault_message(Session& s, const PrinterError& fault);

}  // namespace lampcom
