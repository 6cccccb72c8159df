/*
 * Builds the three lines of text for a device that stayed silent: the wait, the way to name
 * another port, and the other ports listed.
 */
#include "shell/no_reply_advice.h"

#include <algorithm>

namespace lampcom {

NoReplyAdvice no_reply_advice(Session& s, const NoReplyError& silent) {
  // Whole seconds, as an operator counts them; never "0 s".
  const long seconds = std::max<long>(1, (silent.waited.count() + 500) / 1000);
  NoReplyAdvice advice;
  // A count of 1499 reads as 1 s, 1500 as 2 s.
  advice.waited = silent.device + ": no reply in " + std::to_string(seconds) + " s";
  advice.other_port = "Is the lead on another port? LAMPCOM_COM1 or --com1 names the one to use";
  std::string ports;
  for (const auto& p : s.platform.serial.ports_on_this_machine())
    if (p != silent.device) ports += (ports.empty() ? "" : "  ") + p;
  advice.ports =
      ports.empty() ? "No other serial port found on this PC" : "Serial ports on this PC: " + ports;
  return advice;
}

}  // namespace lampcom
