#pragma once
#include <optional>

#include "platform/devices.h"

namespace lampcom {

// The machine's local date and time; it is only read, never set.
class SystemClock : public Clock {
 public:
  // `pause_scale` shortens the fixed pauses (1: as they are, 0: none); only
  // tests give less than 1.
  explicit SystemClock(double pause_scale = 1.0) : pause_scale_(pause_scale) {}
  DateTime now() override;
  void sleep(std::chrono::milliseconds duration) override;
  void pause(std::chrono::milliseconds duration) override;

 private:
  double pause_scale_;
};

// The pause scale that the value of timing::kTestPauseScaleVariable asks for:
// 1 when it is not set, the number when it is one from 0 to 1, and nothing
// when it is anything else (the program then refuses to start).
std::optional<double> test_pause_scale(const char* value);

}  // namespace lampcom
