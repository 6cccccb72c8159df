#pragma once
// What the partial-file options and the update keep between their steps.

#include <string>

#include "shell/session.h"

namespace lampcom {

struct BlendState {
  std::string schedule_file_name;
  std::string switch_table_file_name;
  std::string start_date_extension;
  bool schedule_only_mode = false;
  // The old files of an update are the file pattern list entries 1..count;
  // index is the one in hand, so a fault can go on with the next.
  int old_file_count = 0;
  int old_file_index = 0;
  std::string typed_names_line;
};

inline BlendState& blend_state(Session& s) {
  return s.layer_state<BlendState>();
}
inline const BlendState& blend_state(const Session& s) {
  return s.layer_state<BlendState>();
}

}  // namespace lampcom
