#pragma once
// Keys as the PC reports them: one character, or a 0 byte followed by the scan
// code for an extended key.

#include <string>

#include "text/letter_case.h"

namespace lampcom::keys {

inline const std::string kUp{'\0', 'H'};     // scan code 72
inline const std::string kDown{'\0', 'P'};   // scan code 80
inline const std::string kLeft{'\0', 'K'};   // scan code 75
inline const std::string kRight{'\0', 'M'};  // scan code 77
inline const std::string kReturn{"\r"};      // 13
inline const std::string kBackspace{"\b"};   // 8
inline const std::string kEscape{"\x1b"};    // 27
inline const std::string kSpace{" "};

// The letter key `capital` in either case: 'E' is E or e.
inline bool is_letter(const std::string& key, char capital) {
  return key.size() == 1 && upper(key[0]) == capital;
}

inline bool is_extended(const std::string& key) {
  return key.size() == 2 && key[0] == '\0';
}

// The extended key with this scan code.
inline std::string extended(int scan_code) {
  return std::string{'\0', static_cast<char>(scan_code)};
}

}  // namespace lampcom::keys
