#include "terminal/key_decoder.h"

#include "terminal/key_mapping.h"
#include "terminal/keys.h"

namespace lampcom {
namespace {

constexpr char kEsc = '\x1b';

bool is_csi_parameter(unsigned char c) {
  return c >= 0x30 && c <= 0x3F;
}
bool is_csi_intermediate(unsigned char c) {
  return c >= 0x20 && c <= 0x2F;
}
bool is_final(unsigned char c) {
  return c >= 0x40 && c <= 0x7E;
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, Time at) {
  if (bytes.empty()) return;
  pending_.append(bytes);
  last_byte_ = at;
}

std::optional<KeyDecoder::Time> KeyDecoder::deadline() const {
  if (pending_.empty() || pending_[0] != kEsc) return std::nullopt;
  return last_byte_ + kSequenceGap;
}

// pending_ starts with ESC. On kKey and kNoKey, `length` bytes make up the
// sequence.
KeyDecoder::Parse KeyDecoder::parse_escape(std::size_t& length, std::string& key) const {
  if (pending_.size() < 2) return Parse::kIncomplete;
  const char kind = pending_[1];
  if (kind == '[') {
    // ESC [ [ A to ESC [ [ E: the Linux console's F1 to F5.
    if (pending_.size() >= 3 && pending_[2] == '[') {
      if (pending_.size() < 4) return Parse::kIncomplete;
      length = 4;
      if (auto k = map_linux_function_key(pending_[3])) {
        key = *k;
        return Parse::kKey;
      }
      return Parse::kNoKey;
    }
    std::size_t i = 2;
    while (i < pending_.size() && is_csi_parameter(static_cast<unsigned char>(pending_[i]))) ++i;
    const std::size_t params_end = i;
    while (i < pending_.size() && is_csi_intermediate(static_cast<unsigned char>(pending_[i]))) ++i;
    if (i >= pending_.size()) {
      if (i < kMaxSequence) return Parse::kIncomplete;
      length = i;
      return Parse::kNoKey;
    }
    const auto final_byte = static_cast<unsigned char>(pending_[i]);
    if (!is_final(final_byte)) {
      // Broken off by a control character: drop what came so far, the
      // control character is a key of its own.
      length = i;
      return Parse::kNoKey;
    }
    length = i + 1;
    if (params_end != i) return Parse::kNoKey;  // intermediates: never a key
    if (auto k = map_csi(std::string_view(pending_).substr(2, params_end - 2),
                         static_cast<char>(final_byte))) {
      key = *k;
      return Parse::kKey;
    }
    return Parse::kNoKey;
  }
  if (kind == 'O') {
    // Old xterms put a modifier digit between O and the final byte.
    std::size_t i = 2;
    while (i < pending_.size() && pending_[i] >= '0' && pending_[i] <= '9') ++i;
    if (i >= pending_.size()) return Parse::kIncomplete;
    const auto final_byte = static_cast<unsigned char>(pending_[i]);
    if (!is_final(final_byte)) {
      length = i;
      return Parse::kNoKey;
    }
    length = i + 1;
    if (auto k = map_ss3(static_cast<char>(final_byte))) {
      key = *k;
      return Parse::kKey;
    }
    return Parse::kNoKey;
  }
  return Parse::kNotSequence;
}

std::optional<std::string> KeyDecoder::next(Time now) {
  while (!pending_.empty()) {
    if (pending_[0] != kEsc) {
      const auto byte = static_cast<unsigned char>(pending_[0]);
      pending_.erase(0, 1);
      return map_plain_byte(byte);
    }
    std::size_t length = 0;
    std::string key;
    switch (parse_escape(length, key)) {
      case Parse::kKey:
        pending_.erase(0, length);
        return key;
      case Parse::kNoKey:
        pending_.erase(0, length);
        continue;
      case Parse::kIncomplete:
        // Nothing more came in time: the ESC was pressed on its own, and
        // what followed it is typed text.
        if (now - last_byte_ < kSequenceGap) return std::nullopt;
        [[fallthrough]];
      case Parse::kNotSequence:
        pending_.erase(0, 1);
        return keys::kEscape;
    }
  }
  return std::nullopt;
}

}  // namespace lampcom
