#pragma once
#include <chrono>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/devices.h"
#include "tests/fakes/fake_clock.h"

namespace lampcom::testing {

// Thrown when the program waits for a key after the script has run out: the
// test has seen what it came for. Not an std::exception, so no handler of the
// program can swallow it.
struct ScriptExhausted {};

// Keys typed from a script. An idle step lets time pass on the fake clock, so
// a test can watch the clock run without a key.
class FakeKeyboard : public Keyboard {
 public:
  explicit FakeKeyboard(FakeClock& clock) : clock_(clock) {}

  std::string read_key(std::optional<std::chrono::milliseconds> timeout) override;

  void key(const std::string& k) { script_.push_back({k, {}}); }
  void keys(std::initializer_list<std::string> ks) {
    for (const auto& k : ks) key(k);
  }
  // Every character of the text as one key.
  void type(std::string_view text) {
    for (char c : text) key(std::string(1, c));
  }
  void idle(std::chrono::milliseconds duration) { script_.push_back({{}, duration}); }
  std::size_t pending() const { return script_.size(); }
  std::size_t reads() const { return reads_; }
  void clear() { script_.clear(); }

 private:
  struct Step {
    std::string key;
    std::chrono::milliseconds idle;
  };
  FakeClock& clock_;
  std::deque<Step> script_;
  std::size_t reads_ = 0;
};

}  // namespace lampcom::testing
