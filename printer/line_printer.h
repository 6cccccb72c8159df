#pragma once
// The printer's 80-column line rule, in one place: an item that does not fit
// into the rest of a line but would fit on an empty one starts a new line, and
// a line that reaches 80 characters ends by itself, so a line end right after
// it adds an empty line. Every printed layout goes through here.

#include <string>
#include <string_view>

#include "platform/devices.h"

namespace lampcom {

class LinePrinter {
 public:
  static constexpr std::size_t kWidth = 80;

  explicit LinePrinter(PrinterDevice& device) : device_(device) {}

  // One item, the line continues.
  void print(std::string_view item);
  // One item, then a line end.
  void print_line(std::string_view item = {});
  // Ends the report: a line still open is printed, then the device is told.
  void end_report();

 private:
  void emit();

  PrinterDevice& device_;
  std::string line_;
};

}  // namespace lampcom
