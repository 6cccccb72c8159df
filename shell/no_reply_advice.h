#pragma once
// What to do next when not a word came back on the serial link: most often
// the lead is on another port than the one opened (a USB adapter, while the
// default is the board's first port). The unit link's break and the Psion
// link's show the same lines, each on the rows its screen leaves free.

#include <string>

#include "platform/errors.h"
#include "shell/session.h"

namespace lampcom {

struct NoReplyAdvice {
  std::string waited;      // "/dev/ttyS0: no reply in 1 s"
  std::string other_port;  // how to name the port the lead is on
  std::string ports;       // the serial ports this machine has, or that it has none
};

NoReplyAdvice no_reply_advice(Session& s, const NoReplyError& silent);

}  // namespace lampcom
