#pragma once
// What the editors keep between uses.

#include <array>

#include "shell/session.h"

namespace lampcom {

// What the date and time entries and the insertion method keep between uses.
struct EditorState {
  int working_day = 1;
  int working_month = 1;
  int working_year = 91;
  int month_length = 31;
  int held_hour = 0;  // 0 until the first time entry: it then reads the clock
  int held_minute = 0;
  std::array<int, 7> week_profile{};  // Monday .. Sunday
  bool profile_method = false;        // false: single switch table option
  bool finish_request = false;        // BST/GMT routine: F given, or no dates
  int bst_weekday = 0;
  int gmt_weekday = 0;
};

inline EditorState& editor_state(Session& s) {
  return s.layer_state<EditorState>();
}
inline const EditorState& editor_state(const Session& s) {
  return s.layer_state<EditorState>();
}

}  // namespace lampcom
