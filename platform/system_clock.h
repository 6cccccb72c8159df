#pragma once
#include <array>
#include <functional>
#include <optional>

#include "platform/devices.h"

namespace lampcom {

// How much of each kind of fixed pause is kept: 1 as they are, 0 none.
struct PauseScales {
  std::array<double, timing::kPauseKinds> of{1.0, 1.0, 1.0};
  double operator[](timing::PauseKind kind) const { return of[static_cast<std::size_t>(kind)]; }
  // Every pause as operators have it (the sound card is used only then).
  bool all_real() const;
};

// The machine's local date and time; it is only read, never set.
class SystemClock : public Clock {
 public:
  // `scales` shorten the fixed pauses; only tests give less than 1.
  explicit SystemClock(PauseScales scales = {}) : scales_(scales) {}
  DateTime now() override;
  void sleep(std::chrono::milliseconds duration) override;
  void pause(std::chrono::milliseconds duration, timing::PauseKind kind) override;

 private:
  PauseScales scales_;
};

// The pause scale that a value of timing::kTestPauseScaleVariable (or of one
// kind's variable) asks for: 1 when it is not set, the number when it is one
// from 0 to 1, and nothing when it is anything else.
std::optional<double> test_pause_scale(const char* value);

// The scales the environment asks for, each variable read through
// `value_of` (getenv in the program): the shared one for every kind, then
// each kind's own over it. `refused` names the first variable whose value is
// not a scale (the program then refuses to start).
struct TestPauseScales {
  PauseScales scales;
  const char* refused = nullptr;
};
TestPauseScales test_pause_scales(const std::function<const char*(const char*)>& value_of);

}  // namespace lampcom
