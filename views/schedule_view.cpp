#include "views/schedule_view.h"

#include "data/data_present_check.h"
#include "model/calendar.h"
#include "model/text_values.h"
#include "platform/errors.h"
#include "shell/recovery.h"
#include "shell/shell.h"
#include "views/hard_copy.h"
#include "model/month_names.h"
#include "views/report.h"
#include "views/view_state.h"

namespace lampcom {
namespace {

constexpr std::string_view kAsteriskNote =
    "The asterisk '*' follows the START DATE of the CONTROL DATA FILE:--";
// The last digit of each day number, each followed by a blank; a month of n
// days uses its first 2n characters.
constexpr std::string_view kDayRuler =
    "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 ";
constexpr std::string_view kTenBlanks = "          ";

struct StartDate {
  int day;
  int month;
  int year;  // two digits
  int slot;  // block byte of the start day
};

StartDate read_start_date(const std::string& text) {
  StartDate d;
  d.day = static_cast<int>(decimal_value(mid(text, 1, 2)));
  d.month = static_cast<int>(decimal_value(mid(text, 4, 2)));
  d.year = static_cast<int>(decimal_value(right(text, 2)));
  d.slot = 32 * (d.month - 1) + d.day;
  return d;
}

// The schedule runs through the year end: the months before the start month
// fall in the next year.
int days_in(int month, const StartDate& start) {
  const int year = month >= start.month ? start.year : start.year + 1;
  return month_length(month, year % 100);
}

struct DayCharacter {
  char value;
  char separator;
  ColourPair colour;  // of the value character; the separator is black on white
};

DayCharacter day_character(int v, bool start_date) {
  if (v >= 9) return {static_cast<char>(v), ' ', kBlackOnGreen};
  const char digit = static_cast<char>('0' + v);
  if (start_date && v <= 4) return {digit, '*', kWhiteOnBlack};
  if (v == 0 && !start_date) return {digit, ' ', kBlackOnGreen};
  return {digit, ' ', kWhiteOnBlack};
}

void show_month(Session& s, int m, const StartDate& start) {
  auto& scr = s.screen();
  const bool paper = hard_copy(s);
  const int n = days_in(m, start);
  const std::string_view name = month_name_field(m);
  const std::string_view ruler = kDayRuler.substr(0, 2 * n);

  if (paper) s.printer.print(kTenBlanks);
  set_colour(s, kBlackOnWhite);
  scr.print(name);
  for (int d = 1; d <= n; ++d) {
    const int p = 32 * (m - 1) + d;
    const DayCharacter ch = day_character(s.data.block(p), p == start.slot);
    set_colour(s, ch.colour);
    scr.print(std::string(1, ch.value));
    set_colour(s, kBlackOnWhite);
    scr.print(std::string(1, ch.separator));
    if (paper) {
      s.printer.print(std::string(1, ch.value));
      s.printer.print(std::string(1, ch.separator));
    }
  }
  if (paper) {
    // February's days leave room for the month name on their line, so it
    // ends there; after the other months the blank pushes the name on.
    if (m == 2)
      s.printer.print_line();
    else
      s.printer.print(" ");
    s.printer.print(name);
    s.printer.print_line(ruler);
  }
  // The ruler row does not fit after the days and starts the next row.
  if (m <= 11) scr.print_line(std::string(kTenBlanks) + std::string(ruler));
}

void show_changeover_line(Session& s) {
  auto& d = s.data;
  decode_changeover_dates(d);
  write_at(
      s, 24, 1,
      "BST= " + d.bst_day_text + d.bst_month_text + " GMT= " + d.gmt_day_text + d.gmt_month_text,
      kBlackOnGreen, false);
  write_at(s, 24, 31, "*" + std::string(" START DATE  ") + d.start_date_text, false);
  if (hard_copy(s)) {
    s.printer.print_line();
    for (const std::string& item :
         {std::string("BST= "), d.bst_day_text, d.bst_month_text, std::string(" GMT= "),
          d.gmt_day_text, d.gmt_month_text, std::string("*"), std::string("= START DATE  "),
          d.start_date_text})
      s.printer.print(item);
    s.printer.print_line();
  }
}

void show_schedule(Session& s) {
  s.state.working_date_text = s.data.start_date_text;
  const StartDate start = read_start_date(s.data.start_date_text);
  clear_screen(s);
  if (!hard_copy(s)) hard_copy_prompt(s);
  set_colour(s, kBlackOnWhite);
  clear_screen(s);
  if (hard_copy(s)) {
    print_file_heading(s);
    s.printer.print(kAsteriskNote);
    s.printer.print_line(s.state.data_file_name);
    s.printer.print_line();
  }
  for (int m = 1; m <= 12; ++m) show_month(s, m, start);
  if (hard_copy(s)) s.printer.print_line();
  show_changeover_line(s);
  // Still black on green: the prompt is written in the line's colours.
  if (!hard_copy(s)) press_any_key(s);
  set_colour(s, kBlackOnWhite);
  view_state(s).hard_copy_flag.clear();
}

}  // namespace

void schedule_view(Session& s) {
  printed_report(s, [&s] {
    clear_screen(s);
    switch_recovery_off(s);
    if (!data_present_check(s)) {
      s.state.no_data_flag = 0;
      view_state(s).hard_copy_flag.clear();
      return;
    }
    show_schedule(s);
  });
}

}  // namespace lampcom
