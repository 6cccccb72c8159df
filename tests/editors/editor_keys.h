#pragma once
// Key sequences that walk the cursor-key boxes from one value to another.

#include <string>
#include <vector>

#include "terminal/keys.h"
#include "tests/fakes/harness.h"

namespace lampcom::testing {

inline void press(Harness& h, const std::string& key, int times = 1) {
  for (int i = 0; i < times; ++i) h.key(key);
}

// From HH:MM to HH:MM with Right (hours) and Up (minutes), which wrap.
inline void walk_time(Harness& h, int from_hour, int from_minute, int to_hour, int to_minute) {
  press(h, keys::kRight, (to_hour - from_hour + 24) % 24);
  press(h, keys::kUp, (to_minute - from_minute + 60) % 60);
}

// A switch time set and taken over with RETURN.
inline void enter_time(Harness& h, int from_hour, int from_minute, int to_hour, int to_minute) {
  walk_time(h, from_hour, from_minute, to_hour, to_minute);
  h.key(keys::kReturn);
}

// The switch table editor from a clock at 10:30: table 1 switches at
// 08:15-09:05 and 15:00-15:45, E ends it at cycle 3, and tables 2 to 4 are
// walked with SPACE and left empty.
inline void enter_school_table_one(Harness& h) {
  enter_time(h, 10, 30, 8, 15);
  enter_time(h, 8, 15, 9, 5);
  enter_time(h, 9, 5, 15, 0);
  enter_time(h, 15, 0, 15, 45);
  h.key("E");
  press(h, keys::kSpace, 24);
}

}  // namespace lampcom::testing
