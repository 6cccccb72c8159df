#pragma once
// The boxed panel at rows 17-23, columns 53-76 in which a date or a time is
// set with the cursor keys.

#include "shell/session.h"

namespace lampcom {

enum class BoxKind { kDate, kTime };

// The frame in black on white and its fixed texts in black on green; the
// value on row 21 is the entry's own to show.
void draw_cursor_key_box(Session& s, BoxKind kind);

inline constexpr int kBoxValueRow = 21;
inline constexpr int kBoxValueCol = 55;

}  // namespace lampcom
