#pragma once
// lampcom units: what the unit register knows of each unit, every record of
// one unit or of all, the plan and site a unit should have, the data a unit
// was given written back as a control data file, and the merge of another
// laptop's register.

#include <ostream>
#include <span>
#include <string_view>

namespace lampcom {

int units_command(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);
int run_units_command(std::span<const std::string_view> args);

}  // namespace lampcom
