#pragma once
// The checks of `lampcom check`: what an operator gets wrong in a year's
// plan, found in the bytes of a control data file or a partial schedule file.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lampcom {

struct CheckOptions {
  // Extra closed days (one-off holidays, other nations), as yyyy-mm-dd.
  std::vector<std::string> extra_holidays;
  // The time zone whose clock changes the BST/GMT dates must match.
  std::string zone = "Europe/London";
};

// The findings of one file, each a line without the "FILE: " in front of it
// (for example "Sat 10 Oct 2026: table 1 runs on a Saturday"). A damaged
// file gives findings, never an exception.
std::vector<std::string> check_plan(std::string_view file_name, std::span<const std::uint8_t> bytes,
                                    const CheckOptions& options);

}  // namespace lampcom
