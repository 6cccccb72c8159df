#pragma once
#include "platform/devices.h"

namespace lampcom {

// The machine's local date and time; it is only read, never set.
class SystemClock : public Clock {
 public:
  DateTime now() override;
  void sleep(std::chrono::milliseconds duration) override;
};

}  // namespace lampcom
