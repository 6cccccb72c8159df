/*
 * The test's thread appends steps to a script and the program's thread takes them off the front,
 * under one mutex. One condition variable serves both directions: new steps or closing wake the
 * reader, while the reader's wait or the end of a run wakes wait_until_idle. start_run has to come
 * before the program's thread starts, or a stop flag left from the last run lets wait_until_idle
 * return at once.
 */
#include "tests/fakes/fake_keyboard.h"

namespace lampcom::testing {

void FakeKeyboard::key(const std::string& k) {
  std::lock_guard lock(mutex_);
  script_.push_back({k, {}});
  changed_.notify_all();
}

void FakeKeyboard::keys(std::initializer_list<std::string> ks) {
  std::lock_guard lock(mutex_);
  for (const auto& k : ks) script_.push_back({k, {}});
  changed_.notify_all();
}

void FakeKeyboard::type(std::string_view text) {
  std::lock_guard lock(mutex_);
  for (char c : text) script_.push_back({std::string(1, c), {}});
  changed_.notify_all();
}

void FakeKeyboard::idle(std::chrono::milliseconds duration) {
  std::lock_guard lock(mutex_);
  // A step with zero idle time counts as a key in read_key, so an empty pause must not be queued.
  if (duration.count() > 0) script_.push_back({{}, duration});
  changed_.notify_all();
}

std::size_t FakeKeyboard::pending() {
  std::lock_guard lock(mutex_);
  return script_.size();
}

std::string FakeKeyboard::read_key(std::optional<std::chrono::milliseconds> timeout) {
  std::unique_lock lock(mutex_);
  ++reads_;
  for (;;) {
    if (!script_.empty()) {
      Step& step = script_.front();
      if (step.idle.count() == 0) {
        std::string k = step.key;
        script_.pop_front();
        return k;
      }
      // Time passes without a key: as long as the caller waits, or all of it.
      const auto wait = timeout ? std::min(*timeout, step.idle) : step.idle;
      clock_.advance(wait);
      // An idle of 500 ms read with a 200 ms timeout leaves 300, then 100; the third read takes
      // the last 100 and drops the step.
      step.idle -= wait;
      if (step.idle.count() == 0) script_.pop_front();
      if (timeout) return {};
      continue;
    }
    // A look without waiting finds nothing; only a wait waits for the test.
    if (timeout && timeout->count() == 0) return {};
    // Tested only once the script is empty, so keys still queued at closing are delivered first.
    if (closed_) throw ScriptExhausted{};
    waiting_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !script_.empty() || closed_; });
    waiting_ = false;
  }
}

void FakeKeyboard::wait_until_idle() {
  std::unique_lock lock(mutex_);
  // waiting_ stays true until the reader wakes, so the empty script is what shows that new keys
  // have been taken.
  changed_.wait(lock, [this] { return (waiting_ && script_.empty()) || stopped_; });
}

void FakeKeyboard::mark_stopped() {
  std::lock_guard lock(mutex_);
  stopped_ = true;
  changed_.notify_all();
}

void FakeKeyboard::close() {
  set_closed(true);
}

void FakeKeyboard::set_closed(bool closed) {
  std::lock_guard lock(mutex_);
  closed_ = closed;
  changed_.notify_all();
}

void FakeKeyboard::start_run() {
  std::lock_guard lock(mutex_);
  stopped_ = false;
  closed_ = false;
}

}  // namespace lampcom::testing
