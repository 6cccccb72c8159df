#pragma once
// The link check that sub-menu 4 runs before each Psion operation that uses
// the link, and the configuration query with which the send, the get and the
// list begin.

#include <string>

#include "psion/orgcom_link.h"
#include "shell/session.h"

namespace lampcom {

// Asks ORGCOM whether it is there. When it does not echo, the failure box
// is shown and the key that dismisses it becomes the current key.
bool psion_link_check(Session& s);

struct PsionConfiguration {
  std::string pak_text;  // "A:" or "B:"
  orgcom::Configuration reply;
};

// The PAK prompt, the "please wait" while ORGCOM looks, the configuration
// box, on the caller's link, which it opens and leaves open for the rest of
// the operation. A Psion that does not answer within its time, or a key
// pressed while the PC waits, ends it with SerialError.
PsionConfiguration psion_configuration_query(Session& s, orgcom::Link& link);

// Why a Psion operation failed, from column 1 of `row`. When not a byte came
// back, the device and its wait instead, and on the two rows under it what
// to do next.
void show_psion_fault_reason(Session& s, const std::exception& fault, int row);

// A Psion operation that failed (the link or the disc): what happened, the
// line that says the PC goes back to the Psion menu, and a key.
void psion_fault_message(Session& s, const std::exception& fault);

}  // namespace lampcom
