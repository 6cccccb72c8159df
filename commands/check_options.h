#pragma once
// The options of the checks that `lampcom check` and `lampcom calendar`
// both run: the closed days beyond the bank holidays and the time zone.

#include <optional>
#include <string>
#include <vector>

#include "commands/command_run.h"
#include "options/command_args.h"
#include "plan/plan_checks.h"

namespace lampcom {

struct CheckOptionArgs {
  std::vector<std::string> holidays;  // --holidays FILE, each one given
  std::optional<std::string> zone;    // --zone ZONE
};

BoundOption holidays_option(CheckOptionArgs& given);
BoundOption zone_option(CheckOptionArgs& given);

// The zone (known to the zone database) and the closed days of every list
// into `options`; a refusal's status 2 when one of them cannot be used.
std::optional<int> read_check_options(const CheckOptionArgs& given, CheckOptions& options,
                                      const CommandRun& run);

}  // namespace lampcom
