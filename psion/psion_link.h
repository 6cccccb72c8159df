#pragma once
#include "shell/session.h"

namespace lampcom {

// Asks ORGCOM whether it is there before a Psion operation.
void psion_link_check(Session& s);

}  // namespace lampcom
