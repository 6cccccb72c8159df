#include "shell/link_records.h"

#include <cstdio>

#include "shell/shell.h"

namespace lampcom {

LinkRecord begin_record(Session& s, LinkOperation operation) {
  LinkRecord r;
  const DateTime t = s.now();
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  r.local_time = text;
  r.operation = operation;
  r.data_file = s.state.data_file_name;
  return r;
}

void keep_record(Session& s, LinkRecord& record) {
  if (!s.link_register) return;
  if (auto why = s.link_register->keep(record)) s.register_note = *why;
}

void show_register_note(Session& s, int row, int col) {
  if (s.register_note.empty()) return;
  // The colour in force and the cursor stay as the operation left them: what
  // it shows next looks as it always did.
  auto& scr = s.screen();
  const ColourPair colour = scr.colour();
  const int cursor_row = scr.row(), cursor_col = scr.col();
  write_at(s, row, col, within_row(s.register_note, col), kBlackOnGreen, false);
  set_colour(s, colour);
  scr.locate(cursor_row, cursor_col);
  s.register_note.clear();
}

}  // namespace lampcom
