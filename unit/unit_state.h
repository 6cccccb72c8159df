#pragma once
// What the unit link keeps between its operations.

#include <string>

#include "shell/session.h"

namespace lampcom {

// The unit link: the key pressed at the hard copy prompt of the clock read.
// "P" or "p" prints the clock and check reports; it lasts until the end of
// the check (or of the clock read alone), and a break in the link leaves it.
struct UnitState {
  std::string report_print_choice;
};

inline UnitState& unit_state(Session& s) {
  return s.layer_state<UnitState>();
}
inline const UnitState& unit_state(const Session& s) {
  return s.layer_state<UnitState>();
}

}  // namespace lampcom
