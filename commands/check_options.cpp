/*
 * Defines the options that two commands share and carries their values over into CheckOptions.
 */
#include "commands/check_options.h"

#include "commands/command_files.h"

namespace lampcom {

BoundOption holidays_option(CheckOptionArgs& given) {
  return values(
      {"--holidays", 0, true, "FILE", "more closed days, one yyyy-mm-dd (and a name) a line"},
      given.holidays);
}

BoundOption zone_option(CheckOptionArgs& given) {
  return value({"--zone", 0, true, "ZONE",
                "the time zone the changeover dates must match\n"
                "(default Europe/London, from /usr/share/zoneinfo)"},
               given.zone);
}

std::optional<int> read_check_options(const CheckOptionArgs& given, CheckOptions& options,
                                      const CommandRun& run) {
  if (given.zone) options.zone = *given.zone;
  // Tests the zone in `options`, given or default, so a default that the zone database lacks is
  // refused too.
  if (const auto problem = options.zones->zone_problem(options.zone)) return run.refuse(*problem);
  // The lists add up in `extra_holidays`, and the first one that cannot be used ends the reading.
  for (const std::string& name : given.holidays) {
    std::string reason;
    if (!read_holiday_file(name, options.extra_holidays, reason)) return run.refuse(name, reason);
  }
  return std::nullopt;
}

}  // namespace lampcom
