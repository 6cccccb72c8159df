#pragma once
#include <string>
#include <vector>

#include "platform/devices.h"

namespace lampcom {

// LPT1 as a file: each printed line is appended at once as UTF-8 text with an
// LF line end.
class FilePrinter : public PrinterDevice {
 public:
  explicit FilePrinter(std::string path) : path_(std::move(path)) {}
  void write_line(std::string_view line) override;
  void end_report() override {}

 private:
  std::string path_;
};

// LPT1 as the default CUPS printer: the lines of a report are collected and
// sent as one job with lp when the report ends. No lp, no default printer or
// a refused job is a PrinterError that says which; the job is dropped then.
class CupsPrinter : public PrinterDevice {
 public:
  explicit CupsPrinter(std::string lp_program = "lp") : lp_(std::move(lp_program)) {}
  void write_line(std::string_view line) override;
  void end_report() override;

 private:
  std::string lp_;
  std::string job_;
};

}  // namespace lampcom
