#pragma once
// `lampcom year [SITES.csv] --year YYYY`: every site's plan for a school
// year in one run. Each site's term dates and switch tables make its control
// data file (named by the site's code) exactly as `lampcom terms` makes it
// for that site alone; the checks run on each; the plan is assigned to the
// site's unit in the register. One summary line a site.

#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace lampcom {

// Working in `directory` (where the plans are written). Exit status: 0 every
// plan made and clean; 1 made, but some have findings; 2 a site's plan could
// not be made (the others are made all the same), or nothing could be done.
// `progress` (a terminal) gets a line that counts the sites done, or none.
int year_command(std::span<const std::string_view> args, const std::string& directory,
                 std::ostream& out, std::ostream& err, std::ostream* progress = nullptr);

int run_year_command(std::span<const std::string_view> args);

}  // namespace lampcom
