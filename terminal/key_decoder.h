#pragma once
// Turns the bytes a terminal sends into PC keys. Escape sequences are taken
// apart here, not by terminfo, so that both forms of the cursor keys (CSI,
// ESC [ A, and SS3, ESC O A) and the keypad's Enter (ESC O M) work on every
// terminal, whatever mode a program run before has left it in.
//
// A sequence may arrive in pieces (a terminal over a network); the decoder
// waits for the rest as long as each byte follows the one before within
// kSequenceGap. ESC followed by nothing for that long is the ESC key.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace lampcom {

class KeyDecoder {
 public:
  using Time = std::chrono::steady_clock::time_point;

  // Longer than the gaps of a slow link (bytes about 100 ms apart are still
  // one key), short enough that ESC on its own does not feel slow.
  static constexpr std::chrono::milliseconds kSequenceGap{150};
  // A sequence longer than this is garbage (no key is this long); it is
  // dropped so that it cannot swallow the keys after it.
  static constexpr std::size_t kMaxSequence = 32;

  // Bytes that arrived at `at`.
  void feed(std::string_view bytes, Time at);
  // The next whole key, if there is one by `now`.
  std::optional<std::string> next(Time now);
  // When the bytes held back as the start of a sequence are given up as
  // keys of their own; nothing when none are held.
  std::optional<Time> deadline() const;

 private:
  enum class Parse { kIncomplete, kKey, kNoKey, kNotSequence };
  Parse parse_escape(std::size_t& length, std::string& key) const;

  std::string pending_;
  Time last_byte_{};
};

}  // namespace lampcom
