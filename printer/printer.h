#pragma once
#include <functional>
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
// A job that lp has not taken within a second is told to `slow_job_note`
// (true), and its end too (false), so the screen can say it is printing.
class CupsPrinter : public PrinterDevice {
 public:
  explicit CupsPrinter(std::string lp_program = "lp",
                       std::function<void(bool printing)> slow_job_note = {})
      : lp_(std::move(lp_program)), slow_job_note_(std::move(slow_job_note)) {}
  void write_line(std::string_view line) override;
  void end_report() override;

 private:
  void end_slow_note();

  std::string lp_;
  std::function<void(bool)> slow_job_note_;
  bool slow_told_ = false;
  std::string job_;
};

}  // namespace lampcom
