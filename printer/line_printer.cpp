#include "printer/line_printer.h"

namespace lampcom {

void LinePrinter::emit() {
  // Taken off first: a device that fails leaves no half line for the next
  // report.
  const std::string line = std::move(line_);
  line_.clear();
  device_.write_line(line);
}

void LinePrinter::print(std::string_view item) {
  if (!line_.empty() && line_.size() + item.size() > kWidth && item.size() <= kWidth) emit();
  for (char ch : item) {
    line_.push_back(ch);
    if (line_.size() == kWidth) emit();
  }
}

void LinePrinter::print_line(std::string_view item) {
  print(item);
  emit();
}

void LinePrinter::end_report() {
  if (!line_.empty()) emit();
  device_.end_report();
}

}  // namespace lampcom
