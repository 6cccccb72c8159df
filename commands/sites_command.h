#pragma once
// lampcom sites: the fleet's sites kept in the unit register. `import`
// takes in a council's list (showing what it changes before it writes),
// without an action the sites are listed, --retire takes a unit's site out
// of service and --rename gives a site a new name.

#include <ostream>
#include <span>
#include <string_view>

namespace lampcom {

int sites_command(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);
int run_sites_command(std::span<const std::string_view> args);

}  // namespace lampcom
