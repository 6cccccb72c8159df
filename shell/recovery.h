#pragma once
// The current recovery as every operation sets it, and the restart that some
// recoveries end in. The recoveries themselves belong to the menus.

#include "shell/control.h"
#include "shell/session.h"

namespace lampcom {

inline void make_recovery_current(Session& s, Recovery r) {
  s.recovery = r;
}
inline void switch_recovery_off(Session& s) {
  s.recovery = Recovery::kNone;
}

// Empties the data and goes back to the welcome screen: never returns.
[[noreturn]] inline void restart(Session&) {
  throw RestartProgram{};
}

}  // namespace lampcom
