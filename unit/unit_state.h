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
  // The unit number the last clock read of this run found on the port: the
  // operations that read none are recorded with it. A break forgets it (the
  // cable may go to another unit).
  std::optional<int> last_unit_number;
};

inline UnitState& unit_state(Session& s) {
  return s.layer_state<UnitState>();
}
inline const UnitState& unit_state(const Session& s) {
  return s.layer_state<UnitState>();
}

}  // namespace lampcom
