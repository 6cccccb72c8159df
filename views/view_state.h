#pragma once
// What the views keep between uses.

#include <string>

#include "shell/session.h"

namespace lampcom {

struct ViewState {
  std::string hard_copy_flag;  // "P" or empty
  // A printed report is in progress: the views inside print all data add
  // their lines to it instead of ending reports of their own.
  bool report_open = false;
};

inline ViewState& view_state(Session& s) {
  return s.layer_state<ViewState>();
}
inline const ViewState& view_state(const Session& s) {
  return s.layer_state<ViewState>();
}

}  // namespace lampcom
