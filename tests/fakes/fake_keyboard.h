#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/devices.h"
#include "tests/fakes/fake_clock.h"

namespace lampcom::testing {

// Thrown into the program when the test is over and it still waits for a
// key. Not an std::exception, so no handler of the program can swallow it.
struct ScriptExhausted {};

// Keys typed from a script. When the script is used up the program waits,
// as at a real keyboard, until the test types more or closes the keyboard;
// a look with a zero timeout finds no key then and does not wait. Keys the
// test typed before the program waited are keys typed ahead.
// An idle step lets time pass on the fake clock without a key, so a test can
// watch the clock run.
class FakeKeyboard : public Keyboard {
 public:
  explicit FakeKeyboard(FakeClock& clock) : clock_(clock) {}

  std::string read_key(std::optional<std::chrono::milliseconds> timeout) override;

  void key(const std::string& k);
  // Keys typed together arrive together: the program finds the later ones
  // typed ahead, however fast it takes the first.
  void keys(std::initializer_list<std::string> ks);
  // Every character of the text as one key.
  void type(std::string_view text);
  void idle(std::chrono::milliseconds duration);

  // Test side: waits until the program waits for a key with nothing left to
  // read, or until it has stopped.
  void wait_until_idle();
  // Program side: the program has stopped.
  void mark_stopped();
  // The test is over: a program still waiting gets ScriptExhausted.
  void close();
  // Without a program on another thread: a used-up script ends the run at
  // once instead of waiting.
  void set_closed(bool closed);
  // A new run of the program begins.
  void start_run();

  std::size_t pending();
  std::size_t reads() const { return reads_; }

 private:
  struct Step {
    std::string key;
    std::chrono::milliseconds idle;
  };
  FakeClock& clock_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Step> script_;
  std::size_t reads_ = 0;
  bool waiting_ = false;
  bool stopped_ = false;
  bool closed_ = false;
};

}  // namespace lampcom::testing
