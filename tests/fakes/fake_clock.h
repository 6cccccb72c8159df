#pragma once
#include <chrono>

#include "platform/devices.h"

namespace lampcom::testing {

// A clock that stands still until told, and whose pauses take no real time.
class FakeClock : public Clock {
 public:
  explicit FakeClock(DateTime start = DateTime{2026, 12, 22, 10, 30, 0, 0}) { set(start); }

  DateTime now() override;
  void sleep(std::chrono::milliseconds duration) override {
    slept_ += duration;
    advance(duration);
  }
  void pause(std::chrono::milliseconds duration) override { sleep(duration); }
  void set(DateTime t);
  void advance(std::chrono::milliseconds duration) { now_ += duration; }
  std::chrono::milliseconds slept() const { return slept_; }

 private:
  std::chrono::sys_time<std::chrono::milliseconds> now_{};
  std::chrono::milliseconds slept_{0};
};

}  // namespace lampcom::testing
