#pragma once
// Letter case as DOS names and the PC's keys have it: the ASCII letters
// only. Every other byte (digits, punctuation, code page 437's accented
// letters) stays as it is, whatever the locale.

#include <string>
#include <string_view>

namespace lampcom {

constexpr char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = upper(c);
  return out;
}

inline std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lower(c);
  return out;
}

}  // namespace lampcom
