#include "views/from_to_extraction.h"

#include <array>

#include "data/data_present_check.h"
#include "editors/larger_build.h"
#include "model/calendar.h"
#include "model/text_values.h"
#include "platform/errors.h"
#include "shell/recovery.h"
#include "shell/shell.h"
#include "views/hard_copy.h"
#include "views/month_names.h"
#include "views/report.h"

namespace lampcom {
namespace {

constexpr std::string_view kScreenArrow = "---------------->TO  ";
constexpr std::string_view kPaperArrow = "--------------->TO  ";
// The walk has used up the twelve months of 32 slots once it passes this.
constexpr int kLastSlot = 383;

constexpr std::array<ScreenText, 2> kStartDateQuestion = {{
    {20, 1, " THERE IS AN ERROR WITH THE START DATE", kBlackOnGreen},
    {21, 1, "DO YOU WISH TO ENTER A NEW START DATE Y/N      ", kBlackOnGreen},
}};
constexpr std::array<ScreenText, 2> kReEntryNotice = {{
    {22, 1, "FOR SAFETY THE SCHEDULE DATES MUST BE RE-ENTERED", kBlackOnGreen},
    {23, 1, "FOR SAFETY THE BST/GMT  DATES MUST BE RE-ENTERED", kBlackOnGreen},
}};

// A calendar date; the year is the walk's year number, which passes 99 to
// 100 at the turn of the century.
struct Date {
  int day;
  int month;
  int year;
};

int two_digit(int year) {
  return ((year % 100) + 100) % 100;
}
int days_of(int month, int year) {
  return month_length(month, two_digit(year));
}

Date previous_day(Date d) {
  if (--d.day >= 1) return d;
  if (--d.month < 1) {
    d.month = 12;
    --d.year;
  }
  d.day = days_of(d.month, d.year);
  return d;
}

Date days_before(Date d, int n) {
  for (int i = 0; i < n; ++i) d = previous_day(d);
  return d;
}

// The century follows the date key: two-digit years below 50 are in the
// 2000s, the others in the 1900s.
std::string year_text(int year) {
  const int yy = two_digit(year);
  return (yy < 50 ? "20" : "19") + two_digits(yy);
}

std::string date_part(const Date& d) {
  return two_digits(d.day) + "  " + std::string(month_name_field(d.month).substr(0, 9)) + " " +
         year_text(d.year);
}

std::string from_text(const Date& d) {
  return "FROM " + date_part(d);
}
std::string screen_to_text(const Date& d) {
  return std::string(kScreenArrow) + date_part(d);
}
std::string paper_to_text(const Date& d) {
  return std::string(kPaperArrow) + date_part(d);
}

// A real date: a month from 1 to 12 and a day within that month.
bool is_real_date(const Date& d) {
  return d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= days_of(d.month, d.year);
}

Date start_of(const std::string& text) {
  return {static_cast<int>(decimal_value(mid(text, 1, 2))),
          static_cast<int>(decimal_value(mid(text, 4, 2))),
          static_cast<int>(decimal_value(right(text, 2)))};
}

// One period a row. Rows 20 to 22 hold the hard copy prompt when it was
// asked; a full screen is shown (and waited for, when not printing) before
// the next periods start again at row 1.
class PeriodList {
 public:
  PeriodList(Session& s, bool prompt_shown) : s_(s), last_row_(prompt_shown ? 19 : 23) {}

  void open(const Date& from) {
    if (row_ > last_row_) next_page();
    set_colour(s_, kBlackOnWhite);
    write_at(s_, row_, 10, from_text(from));
    if (hard_copy(s_)) s_.printer.print(from_text(from));
  }

  void close(const Date& to) {
    write_at(s_, row_, 34, screen_to_text(to));
    if (hard_copy(s_)) {
      s_.printer.print_line(paper_to_text(to));
      s_.printer.print_line();
    }
    ++row_;
  }

 private:
  void next_page() {
    if (!hard_copy(s_)) press_any_key(s_);
    set_colour(s_, kBlackOnWhite);
    for (int r = 1; r <= last_row_; ++r)
      write_at(s_, r, 1, std::string(ScreenModel::kCols, ' '), false);
    row_ = 1;
  }

  Session& s_;
  int last_row_;
  int row_ = 1;
};

void walk_schedule(Session& s, Date current, bool prompt_shown) {
  PeriodList list(s, prompt_shown);
  int weekday_number = weekday(current.day, current.month, two_digit(current.year));
  int length = days_of(current.month, current.year);
  bool period_open = false;
  for (int slot = 1; slot <= kLastSlot; ++slot) {
    const int v = s.data.block(32 * (current.month - 1) + current.day);
    const bool school_day = weekday_number >= 1 && weekday_number <= 5;
    if (!period_open && v >= 1 && v <= 4 && school_day) {
      list.open(current);
      period_open = true;
    }
    if (period_open && v == 0 && school_day) {
      // A Monday closes the week before: the TO date is that Friday.
      list.close(days_before(current, weekday_number == 1 ? 3 : 1));
      period_open = false;
    }
    weekday_number = weekday_number % 7 + 1;
    if (++current.day > length) {
      current.day = 1;
      if (++current.month > 12) {
        current.month = 1;
        ++current.year;
      }
      slot += 32 - length;  // the slots the month just left does not have
      length = days_of(current.month, current.year);
    }
  }
  if (period_open) list.close(current);
}

// From the data-present check on: the part that a new start date repeats.
void extract_periods(Session& s) {
  if (!data_present_check(s)) {
    s.state.no_data_flag = 0;
    s.view.hard_copy_flag.clear();
    return;
  }
  clear_screen(s);
  const bool prompt_shown = !hard_copy(s);
  if (prompt_shown) hard_copy_prompt(s);
  set_colour(s, kBlackOnWhite);
  const Date start = start_of(s.data.start_date_text);
  if (!is_real_date(start)) {
    start_date_recovery(s);
    return;
  }
  walk_schedule(s, start, prompt_shown);
  if (!hard_copy(s)) press_any_key(s);
  s.view.hard_copy_flag.clear();
}

}  // namespace

void from_to_extraction(Session& s) {
  make_recovery_current(s, Recovery::kStartDate);
  printed_report(s, [&s] {
    if (hard_copy(s)) {
      s.printer.print_line();
      print_file_heading(s);
    }
    extract_periods(s);
  });
}

void start_date_recovery(Session& s) {
  printed_report(s, [&s] {
    clear_rows(s, 17);
    draw_texts(s, kStartDateQuestion);
    set_colour(s, kBlackOnWhite);
    key_wait(s);
    if (!is_yes(s.current_key)) restart(s);
    draw_texts(s, kReEntryNotice);
    set_colour(s, kBlackOnWhite);
    build_schedule_and_changeover_dates(s);
    extract_periods(s);
  });
}

}  // namespace lampcom
