#pragma once
// Which units of the fleet still need their assigned plan: a unit is done
// only when a record that names it (its number read by that operation)
// shows the assigned plan in it, checked and agreed. Anything less is a
// reason it is due: never visited, only a broken send, a check that
// disagreed, another plan, a send never checked, no plan assigned.

#include <ostream>
#include <string>
#include <vector>

#include "commands/units_listing.h"
#include "register/site_table.h"
#include "register/unit_register.h"

namespace lampcom {

struct FleetUnit {
  reg::Site site;         // no code for a unit given a site by --assign alone
  std::string plan_name;  // the plan assigned, if any
  bool due = false;
  std::string reason;       // why it is due
  std::string last_agreed;  // "2027-07-20 10:30 NORTH012.927": the last proof, if any
};

// Every unit of a site in service, by site (code, then name), then those
// given a site or a plan by --assign alone; `by`
// (yyyy-mm-dd, or empty for every record) leaves out the records of later
// days.
std::vector<FleetUnit> fleet_units(reg::UnitRegister& reg, const std::string& by);

// `lampcom units --due`: the units due, each with its reason; 1 when any is.
// As CSV with the style's byte-order mark, as the other lists.
int due_list(reg::UnitRegister& reg, const std::string& by, const ListingStyle& style,
             std::ostream& out);

}  // namespace lampcom
