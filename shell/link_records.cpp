#include "shell/link_records.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <vector>

#include "shell/shell.h"

namespace lampcom {

LinkRecord begin_record(Session& s, LinkOperation operation) {
  LinkRecord r;
  const DateTime t = s.now();
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  r.local_time = text;
  // Both times of the one moment.
  r.utc_ms = t.utc_ms;
  r.operation = operation;
  // As the file is named on disc: the status line's "NAMELESS.   " (no
  // file yet) is NAMELESS, without its blanks and its dot.
  r.data_file = s.state.data_file_name;
  while (!r.data_file.empty() && r.data_file.back() == ' ') r.data_file.pop_back();
  if (!r.data_file.empty() && r.data_file.back() == '.') r.data_file.pop_back();
  return r;
}

std::string stop_signal_name(int signal) {
  switch (signal) {
    case SIGINT:
      return "Ctrl-C (SIGINT)";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "a hang-up (SIGHUP)";
    case SIGQUIT:
      return "Ctrl-\\ (SIGQUIT)";
    default:
      return "signal " + std::to_string(signal);
  }
}

void keep_record(Session& s, LinkRecord& record) {
  if (!s.link_register) return;
  if (auto why = s.link_register->keep(record)) s.register_note = *why;
}

namespace {

// The prompt on row 24 starts at column 54; the rows under a note are its
// when they hold nothing yet.
constexpr int kPromptRow = 24;
constexpr int kPromptCol = 54;

struct NoteSlot {
  int row, col;
  std::size_t width;
};

// Where the note goes: its row from `col` to column 79, then each row under
// it that is blank, and row 24 before the prompt.
std::vector<NoteSlot> note_slots(const ScreenModel& scr, int row, int col) {
  std::vector<NoteSlot> slots{{row, col, static_cast<std::size_t>(ScreenModel::kCols - col)}};
  auto blank = [&](int r, int from, int to) {
    return scr.text(r, from, to - from + 1).find_first_not_of(' ') == std::string::npos;
  };
  for (int r = row + 1; r < kPromptRow && blank(r, 1, ScreenModel::kCols); ++r)
    slots.push_back({r, col, static_cast<std::size_t>(ScreenModel::kCols - col)});
  const int next = slots.back().row + 1;
  if (next == kPromptRow && col < kPromptCol - 1 && blank(kPromptRow, col, kPromptCol - 1))
    slots.push_back({kPromptRow, col, static_cast<std::size_t>(kPromptCol - 1 - col)});
  return slots;
}

// The words of `text` over rows of the widths given; a word longer than its
// row is broken where the row ends.
std::vector<std::string> wrapped(const std::string& text, const std::vector<NoteSlot>& slots) {
  std::vector<std::string> lines(1);
  std::size_t slot = 0;
  auto width = [&] { return slots[std::min(slot, slots.size() - 1)].width; };
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find(' ', from);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(from, end - from);
    from = end + 1;
    while (!word.empty()) {
      std::string& line = lines.back();
      const std::size_t gap = line.empty() ? 0 : 1;
      if (line.size() + gap + word.size() <= width()) {
        line += (gap ? " " : "") + word;
        word.clear();
      } else if (line.empty()) {
        line = word.substr(0, width());
        word.erase(0, width());
      } else {
        lines.emplace_back();
        ++slot;
      }
    }
  }
  return lines;
}

}  // namespace

void show_register_note(Session& s, int row, int col) {
  if (s.register_note.empty()) return;
  // The colour in force and the cursor stay as the operation left them: what
  // it shows next looks as it always did.
  auto& scr = s.screen();
  const ColourPair colour = scr.colour();
  const int cursor_row = scr.row(), cursor_col = scr.col();
  // Wrapped at its words on the rows left free, never cut: its end may be
  // the one thing that matters ("the record is lost").
  const auto slots = note_slots(scr, row, col);
  const auto lines = wrapped(s.register_note, slots);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const NoteSlot& slot = slots[std::min(i, slots.size() - 1)];
    // More lines than free rows: the last ones go on the rows after it.
    const int r =
        std::min(slot.row + static_cast<int>(i >= slots.size() ? i - slots.size() + 1 : 0),
                 ScreenModel::kRows);
    write_at(s, r, slot.col, lines[i], kBlackOnGreen, false);
  }
  set_colour(s, colour);
  scr.locate(cursor_row, cursor_col);
  s.register_note.clear();
}

}  // namespace lampcom
