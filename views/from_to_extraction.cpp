/*
 * Lists the school periods worked out from the start date, one a row, on the screen and, with the
 * hard copy flag set, on paper too. extract_periods checks the data, settles the hard copy
 * question and passes the periods to PeriodList. A start date that real_start_date rejects leads
 * to start_date_recovery, which has the dates entered again and calls extract_periods once more,
 * so the two can alternate until a date is accepted or the operator declines.
 */
#include "views/from_to_extraction.h"

#include <array>

#include "data/data_present_check.h"
#include "editors/larger_build.h"
#include "platform/errors.h"
#include "shell/recovery.h"
#include "shell/shell.h"
#include "views/hard_copy.h"
#include "views/report.h"
#include "model/school_periods.h"
#include "views/view_state.h"

namespace lampcom {
namespace {

constexpr std::array<ScreenText, 2> kStartDateQuestion = {{
    {20, 1, " THERE IS AN ERROR WITH THE START DATE", kBlackOnGreen},
    {21, 1, "DO YOU WISH TO ENTER A NEW START DATE Y/N      ", kBlackOnGreen},
}};
constexpr std::array<ScreenText, 2> kReEntryNotice = {{
    {22, 1, "FOR SAFETY THE SCHEDULE DATES MUST BE RE-ENTERED", kBlackOnGreen},
    {23, 1, "FOR SAFETY THE BST/GMT  DATES MUST BE RE-ENTERED", kBlackOnGreen},
}};

// One period a row. Rows 20 to 22 hold the hard copy prompt when it was
// asked; a full screen is shown (and waited for, when not printing) before
// the next periods start again at row 1.
class PeriodList {
 public:
  PeriodList(Session& s, bool prompt_shown) : s_(s), last_row_(prompt_shown ? 19 : 23) {}

  void open(const PeriodDate& from) {
    // The page turns only when another period needs a row. After 19 periods under the prompt row_
    // is 20 and the page stays up for the final key wait; a 20th period clears it and starts at
    // row 1.
    if (row_ > last_row_) next_page();
    set_colour(s_, kBlackOnWhite);
    write_at(s_, row_, 10, period_from_text(from));
    if (hard_copy(s_)) s_.printer.print(period_from_text(from));
  }

  void close(const PeriodDate& to) {
    write_at(s_, row_, 34, period_screen_to_text(to));
    if (hard_copy(s_)) {
      s_.printer.print_line(period_paper_to_text(to));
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

void list_periods(Session& s, PeriodDate start, bool prompt_shown) {
  PeriodList list(s, prompt_shown);
  for (const SchoolPeriod& p : school_periods(s.data, start)) {
    list.open(p.from);
    list.close(p.to);
  }
}

// From the data-present check on: the part that a new start date repeats.
void extract_periods(Session& s) {
  if (!data_present_check(s)) {
    s.state.no_data_flag = 0;
    view_state(s).hard_copy_flag.clear();
    return;
  }
  clear_screen(s);
  // Taken before the prompt, which may set the flag: its text stays on rows 20 to 22 even after P.
  const bool prompt_shown = !hard_copy(s);
  if (prompt_shown) hard_copy_prompt(s);
  set_colour(s, kBlackOnWhite);
  const auto start = real_start_date(s.data.start_date_text);
  // The flag is left set here, so a repeat after recovery goes on printing without asking again.
  if (!start) {
    start_date_recovery(s);
    return;
  }
  list_periods(s, *start, prompt_shown);
  if (!hard_copy(s)) press_any_key(s);
  view_state(s).hard_copy_flag.clear();
}

}  // namespace

void from_to_extraction(Session& s) {
  make_recovery_current(s, Recovery::kStartDate);
  printed_report(s, [&s] {
    // True only when the caller set the flag beforehand, as print_all_data does.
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
