#pragma once
#include <array>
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
  void pause(std::chrono::milliseconds duration, timing::PauseKind kind) override {
    paused_ += duration;
    paused_by_kind_[static_cast<std::size_t>(kind)] += duration;
    sleep(duration);
  }
  void set(DateTime t);
  void advance(std::chrono::milliseconds duration) { now_ += duration; }
  // Every sleep and pause so far; the pauses alone; the pauses of one kind.
  std::chrono::milliseconds slept() const { return slept_; }
  std::chrono::milliseconds paused() const { return paused_; }
  std::chrono::milliseconds paused(timing::PauseKind kind) const {
    return paused_by_kind_[static_cast<std::size_t>(kind)];
  }

 private:
  std::chrono::sys_time<std::chrono::milliseconds> now_{};
  std::chrono::milliseconds slept_{0};
  std::chrono::milliseconds paused_{0};
  std::array<std::chrono::milliseconds, timing::kPauseKinds> paused_by_kind_{};
};

}  // namespace lampcom::testing
