#include "psion/psion_link.h"

namespace lampcom {

// The Psion link comes with its own change; until then there is nothing to check.
void psion_link_check(Session&) {}

}  // namespace lampcom
