/*
 * Runs the cursor-key entry of a date or a time: each turn of the loop shows the value, reads one
 * key, and either moves the value or ends. A date is parsed from the shared text into numbers in
 * the editor state, moved there, and formatted back before it is shown. The stored month length
 * must match the working month before a key is applied, because Up and Down wrap on it.
 */
#include "editors/date_entry.h"

#include <algorithm>

#include "editors/cursor_key_box.h"
#include "editors/editor_state.h"
#include "editors/switch_table_editor.h"
#include "model/calendar.h"
#include "model/text_values.h"
#include "shell/shell.h"
#include "terminal/keys.h"

namespace lampcom {
namespace {

// The cursor keys never go back past January 1980, where the PC's clock
// begins.
constexpr int kEarliestYear = 80;

// Keeps the day valid after a change of month, so 31 March moved on to April becomes 30 April. The
// lookup also stores the new month's length.
void lower_day_to_month_length(Session& s) {
  editor_state(s).working_day = std::min(editor_state(s).working_day, month_length_lookup(s));
}

// What one cursor key does to the held time; false for any other key.
bool move_time(EditorState& e, const std::string& key) {
  if (key == keys::kUp) {
    // Minutes and hours wrap separately, with no carry: Up at 10:59 gives 10:00, not 11:00.
    e.held_minute = e.held_minute >= 59 ? 0 : e.held_minute + 1;
  } else if (key == keys::kDown) {
    e.held_minute = e.held_minute <= 0 ? 59 : e.held_minute - 1;
  } else if (key == keys::kRight) {
    e.held_hour = e.held_hour >= 23 ? 0 : e.held_hour + 1;
  } else if (key == keys::kLeft) {
    e.held_hour = e.held_hour <= 0 ? 23 : e.held_hour - 1;
  } else {
    return false;
  }
  return true;
}

}  // namespace

void parse_working_date(Session& s) {
  const std::string& text = s.state.working_date_text;
  editor_state(s).working_day = static_cast<int>(decimal_value(mid(text, 1, 2)));
  editor_state(s).working_month = static_cast<int>(decimal_value(mid(text, 4, 2)));
  editor_state(s).working_year = static_cast<int>(decimal_value(mid(text, 7, 2)));
}

void format_working_date(Session& s) {
  s.state.working_date_text = date_text(editor_state(s).working_day, editor_state(s).working_month,
                                        editor_state(s).working_year);
}

int month_length_lookup(Session& s) {
  editor_state(s).month_length =
      month_length(editor_state(s).working_month, editor_state(s).working_year);
  return editor_state(s).month_length;
}

int weekday_computation(Session& s) {
  return weekday(editor_state(s).working_day, editor_state(s).working_month,
                 editor_state(s).working_year);
}

// True means the key was a cursor key, even when the date did not move; the caller then redraws
// and reads again.
bool move_working_date(Session& s, const std::string& key) {
  EditorState& e = editor_state(s);
  if (key == keys::kUp) {
    // Up and Down stay within the month: Up on the last day gives day 1, Down on day 1 gives the
    // last day.
    e.working_day = e.working_day + 1 > e.month_length ? 1 : e.working_day + 1;
  } else if (key == keys::kDown) {
    e.working_day = e.working_day - 1 < 1 ? e.month_length : e.working_day - 1;
  } else if (key == keys::kRight) {
    if (++e.working_month > 12) {
      e.working_month = 1;
      // Years are held as two digits, so 99 is followed by 0.
      e.working_year = (e.working_year + 1) % 100;
    }
    lower_day_to_month_length(s);
  } else if (key == keys::kLeft) {
    if (e.working_month == 1 && e.working_year == kEarliestYear) return true;
    if (--e.working_month < 1) {
      e.working_month = 12;
      // Adding 99 modulo 100 steps back one year without going negative: 0 becomes 99.
      e.working_year = (e.working_year + 99) % 100;
    }
    lower_day_to_month_length(s);
  } else {
    return false;
  }
  month_length_lookup(s);
  return true;
}

DateOutcome date_entry(Session& s, bool interactive) {
  parse_working_date(s);
  month_length_lookup(s);
  if (interactive) draw_cursor_key_box(s, BoxKind::kDate);
  for (;;) {
    format_working_date(s);
    // The parse-only call ends here, after the text has been rewritten and before anything is
    // drawn or read.
    if (!interactive) return DateOutcome::kAccepted;
    write_at(s, kBoxValueRow, kBoxValueCol, "    " + s.state.working_date_text + "       ",
             kBlackOnWhite);
    const std::string key = read_key(s);
    if (move_working_date(s, key)) continue;
    if (keys::is_letter(key, 'E')) {
      // The flag is raised here and not lowered again in this function.
      s.state.date_entry_exit_flag = 1;
      return DateOutcome::kChange;
    }
    if (keys::is_letter(key, 'F')) return DateOutcome::kFinish;
    if (key == keys::kReturn || key == keys::kSpace) return DateOutcome::kAccepted;
  }
}

std::string time_entry(Session& s) {
  EditorState& e = editor_state(s);
  if (e.held_hour == 0) {
    const DateTime t = s.now();
    e.held_hour = t.hour;
    e.held_minute = t.minute;
  }
  switch_table_instruction_lines(s);
  draw_cursor_key_box(s, BoxKind::kTime);
  for (;;) {
    s.state.working_time_text = two_digits(e.held_hour) + ":" + two_digits(e.held_minute);
    write_at(s, kBoxValueRow, kBoxValueCol, "      " + s.state.working_time_text + "       ",
             kBlackOnWhite);
    const std::string key = read_key(s);
    if (move_time(e, key)) continue;
    // The ending key goes back to the caller, which decides whether the time counts. The held hour
    // and minute are kept, so the next entry can start from them.
    if (key == keys::kReturn || key == keys::kSpace || keys::is_letter(key, 'E') ||
        keys::is_letter(key, 'F'))
      return key;
  }
}

}  // namespace lampcom
