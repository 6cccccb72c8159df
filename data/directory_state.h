#pragma once
// What the directory listing keeps between uses.

#include <array>
#include <string>

#include "shell/session.h"

namespace lampcom {

// The directory listing and the file pattern list; entries count from 1.
struct DirectoryState {
  std::array<std::string, 37> lines;     // 1..36
  std::array<std::string, 31> patterns;  // 1..30
  bool page_keys_enabled = false;
};

inline DirectoryState& directory_state(Session& s) {
  return s.layer_state<DirectoryState>();
}
inline const DirectoryState& directory_state(const Session& s) {
  return s.layer_state<DirectoryState>();
}

}  // namespace lampcom
