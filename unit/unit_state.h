#pragma once
// What the unit link keeps between its operations.

#include <optional>
#include <string>

#include "shell/session.h"

namespace lampcom {

// The unit link: the key pressed at the hard copy prompt of the clock read.
// "P" or "p" prints the clock and check reports; it lasts until the end of
// the check (or of the clock read alone), and a break in the link leaves it.
struct UnitState {
  std::string report_print_choice;
  // Every operation first reads the unit's number and clock, for its
  // record (--read-unit, LAMPCOM_READ_UNIT=1). Nothing about a unit is kept
  // from one operation to the next: the cable may go to another unit.
  bool read_unit_first = false;
};

inline UnitState& unit_state(Session& s) {
  return s.layer_state<UnitState>();
}
inline const UnitState& unit_state(const Session& s) {
  return s.layer_state<UnitState>();
}

}  // namespace lampcom
