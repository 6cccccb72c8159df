/*
 * Sets out the year as printer lines: heading, ruler of day digits, two lines per month, the
 * switch tables' times and the findings. The two month lines grow together, two characters a day,
 * so that a day's weekday letter and table digit stand under its ruler digit. Only free text goes
 * through add_wrapped; a month line is at most 15 + 31 * 2 = 77 characters and fits as it is.
 */
#include "renderers/calendar_text.h"

namespace lampcom {
namespace {

// "September 2026" is the longest month label.
constexpr std::size_t kLabelWidth = 15;
// The last digit of each day number, each followed by a blank.
constexpr std::string_view kDayRuler =
    "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 ";
constexpr std::string_view kWeekdayLetters = "MTWTFSS";

std::string padded(std::string s, std::size_t width) {
  if (s.size() < width) s.resize(width, ' ');
  return s;
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Always one character, so the columns hold: a table above 9 becomes a question mark. A day
// outside the schedule is blank whatever its table.
char value_character(const CalendarDay& day) {
  if (!day.in_schedule) return ' ';
  if (day.table == 0) return '.';
  if (day.table <= 9) return static_cast<char>('0' + day.table);
  return '?';
}

// There is room for one mark, and a clock change goes before a holiday: a holiday on the BST date
// shows only >.
char mark_character(const CalendarDay& day) {
  if (day.clock == ClockMark::kBst) return '>';
  if (day.clock == ClockMark::kGmt) return '<';
  if (day.holiday) return 'H';
  return ' ';
}

// Long lines break at a blank; the rest is indented under the first.
void add_wrapped(std::vector<std::string>& out, const std::string& line) {
  std::string rest = line;
  std::string indent;
  while (indent.size() + rest.size() > kCalendarTextWidth) {
    const std::size_t room = kCalendarTextWidth - indent.size();
    // The search includes the position just past the room, so a word that ends exactly at the
    // width stays whole.
    std::size_t cut = rest.rfind(' ', room);
    // Without a usable blank the text is cut at the width: 100 unbroken characters give 80, then 4
    // blanks and 20.
    if (cut == std::string::npos || cut == 0) cut = room;
    out.push_back(trimmed(indent + rest.substr(0, cut)));
    rest = rest.substr(cut);
    while (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
    indent = "    ";
  }
  out.push_back(trimmed(indent + rest));
}

}  // namespace

std::vector<std::string> calendar_text(const CalendarYear& cal) {
  std::vector<std::string> out;
  add_wrapped(out, "CALENDAR OF " + cal.file_name);
  add_wrapped(out, "Start date " + weekday_date_text(cal.start) + "   BST date " + cal.bst_text +
                       "   GMT date " + cal.gmt_text);
  add_wrapped(out, "Printed " + cal.printed);
  out.emplace_back();
  out.push_back(trimmed(std::string(kLabelWidth, ' ') + std::string(kDayRuler)));
  for (const CalendarMonth& m : cal.months) {
    std::string weekdays = padded(month_name(m.month) + " " + std::to_string(m.year), kLabelWidth);
    std::string tables(kLabelWidth, ' ');
    for (const CalendarDay& day : m.days) {
      weekdays += kWeekdayLetters[static_cast<std::size_t>(weekday_number(day.date) - 1)];
      weekdays += ' ';
      // The table goes under the weekday letter, the mark under the blank after it.
      tables += value_character(day);
      tables += mark_character(day);
    }
    out.push_back(trimmed(weekdays));
    out.push_back(trimmed(tables));
  }
  out.emplace_back();
  for (int t = 1; t <= kTables; ++t)
    add_wrapped(out, "Table " + std::to_string(t) + ": " +
                         (cal.table_times[t - 1].empty() ? "switch times not in this file"
                                                         : cal.table_times[t - 1]));
  add_wrapped(out, ". no flashing   H holiday   > BST (clocks forward)   < GMT (clocks back)");
  out.emplace_back();
  if (cal.findings.empty()) {
    out.push_back("lampcom check: nothing found");
  } else {
    out.push_back("lampcom check: " + std::to_string(cal.findings.size()) +
                  (cal.findings.size() == 1 ? " finding" : " findings"));
    for (const std::string& f : cal.findings) add_wrapped(out, f);
  }
  return out;
}

}  // namespace lampcom
