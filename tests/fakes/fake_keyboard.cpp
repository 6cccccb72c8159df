#include "tests/fakes/fake_keyboard.h"

namespace lampcom::testing {

std::string FakeKeyboard::read_key(std::optional<std::chrono::milliseconds> timeout) {
  ++reads_;
  while (!script_.empty()) {
    Step& step = script_.front();
    if (step.idle.count() == 0) {
      std::string k = step.key;
      script_.pop_front();
      return k;
    }
    // Time passes without a key: as much as the caller waits, or all of it.
    const auto wait = timeout ? std::min(*timeout, step.idle) : step.idle;
    clock_.advance(wait);
    step.idle -= wait;
    if (step.idle.count() == 0) script_.pop_front();
    if (timeout) return {};
  }
  throw ScriptExhausted{};
}

}  // namespace lampcom::testing
