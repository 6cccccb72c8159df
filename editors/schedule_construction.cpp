/*
 * Leads the operator through building the schedule. In a larger build the start date is asked for
 * first; otherwise data must already be present. Then two screens alternate: the insertion method
 * sets the week profile, and the period screen takes FROM and TO dates, checks them and fills the
 * days between. E goes back to the method, F packs the schedule block and ends. Dates pass between
 * the steps through the shared working date text, which each date entry both starts from and
 * overwrites.
 */
#include "editors/schedule_construction.h"

#include <array>
#include <initializer_list>
#include <string>

#include "data/data_present_check.h"
#include "editors/date_entry.h"
#include "editors/insertion_method.h"
#include "model/period_fill.h"
#include "model/schedule_dates.h"
#include "model/calendar.h"
#include "model/text_values.h"
#include "shell/shell.h"
#include "editors/editor_state.h"

namespace lampcom {
namespace {

// The start date prompt blinks: each half stands this many idle counts.
constexpr int kBlinkCount = 100;
// A page of the period screen holds ten periods, two dates each.
constexpr int kPageDates = 18;
// The check and the fill of a period take no time here; "computing" stands
// long enough to be seen, as on the PC, before "  ready  " comes back.
constexpr int kComputingHold = 100;
constexpr int kFirstPeriodRow = 6;
constexpr int kLastPeriodRow = 15;
constexpr int kFromCol = 51;
constexpr int kToCol = 68;
constexpr char kArrow = 16;  // code page 437: a right-pointing triangle

constexpr ScreenText kStartDateTitle = {
    4, 5, "            This is the SCHEDULE CONSTRUCTION ROUTINE             ", kBlackOnGreen};
constexpr ScreenText kStartDateAsk = {
    6, 5, "Please enter the START DATE for your 12 MONTH SCHEDULE....DD MM YY", kBlackOnGreen};

constexpr std::array<ScreenText, 4> kPeriodTexts = {{
    {4, 2, "DEFINE THE PERIOD TO BE PUT INTO THE SCHEDULE......From------------> To"},
    {5, 51, "DD MM YY         DD MM YY"},
    {19, 1, "ENTER 'E' to Change the SWITCH TABLE Number ", kBlackOnGreen},
    {20, 1, "ENTER 'F' to exit from SCHEDULE Construction", kBlackOnGreen},
}};

// Items written one after another as the PC printed them: one that does not
// fit the rest of the row starts the next one.
void print_items(Session& s, int row, int col, std::initializer_list<std::string> items) {
  s.screen().locate(row, col);
  for (const auto& item : items) s.screen().print(item);
  s.screen().new_line();
}

void draw_period_screen(Session& s) {
  const auto& p = editor_state(s).week_profile;
  set_colour(s, kBlackOnWhite);
  clear_screen(s);
  print_items(s, 2, 2,
              {"Current START DATE is................................................",
               s.data.start_date_text});
  if (editor_state(s).profile_method) {
    print_items(s, 3, 2,
                {"Current SWITCH TABLE versus WEEK PROFILE is....M", number_field(p[0]), "T",
                 number_field(p[1]), "W", number_field(p[2]), "T", number_field(p[3]), "F",
                 number_field(p[4]), "S", number_field(p[5]), "S", number_field(p[6])});
  } else {
    // Monday's value is enough here, because the single option gives Monday to Friday the same
    // number.
    print_items(s, 3, 2,
                {"Current SWITCH TABLE No. being inserted into schedule......................",
                 number_field(p[0])});
  }
  draw_texts(s, kPeriodTexts);
  status_line(s);
}

enum class PeriodsEnd { kChange, kFinish };

// The period screen's loop: returns only through E or F.
PeriodsEnd enter_periods(Session& s, const std::string& end_text) {
  // Counts the dates accepted on this page, two to a period, and so fixes the row: 0 and 1 give
  // row 6, 2 and 3 give row 7.
  int counter = 0;
  std::string from_text;
  for (;;) {
    write_at(s, 16, 60, "  ready  ", kBlackOnWhite);
    for (int date = 0; date < 2; ++date) {
      set_colour(s, kBlackOnGreen);
      // The box opens on the date last set, so TO starts from the FROM just accepted and the next
      // FROM starts from the last TO.
      const DateOutcome outcome = date_entry(s, true);
      if (outcome == DateOutcome::kChange) {
        s.state.date_entry_exit_flag = 0;
        return PeriodsEnd::kChange;
      }
      // Ending at the TO date drops the open period: its FROM is on the screen, but nothing has
      // been filled.
      if (outcome == DateOutcome::kFinish) return PeriodsEnd::kFinish;
      const int row = counter / 2 + kFirstPeriodRow;
      if (date == 0) {
        write_at(s, row, kFromCol, s.state.working_date_text + "--------" + kArrow, kBlackOnGreen);
        // Kept aside because the entry of the TO date overwrites the working date text.
        from_text = s.state.working_date_text;
      } else {
        write_at(s, row, kToCol, s.state.working_date_text, kBlackOnGreen);
      }
      ++counter;
    }
    write_at(s, 16, 60, "computing", kBlackOnWhite);
    pause(s, kComputingHold);
    // Both dates are counted by now, hence the minus one: after the first period the counter is 2,
    // and 2 / 2 + 6 - 1 is row 6 again.
    const int period_row = counter / 2 + kFirstPeriodRow - 1;
    if (!date_range_check(from_text, s.state.working_date_text, s.data.start_date_text, end_text)) {
      write_at(s, period_row, 24, " DATE ERROR please Re-Do" + std::string(29, ' '), kBlackOnWhite);
      // Gives the row back, so the repeated period is written over the rejected one.
      counter -= 2;
      continue;
    }
    write_at(s, period_row, 25, std::string(26, ' '), kBlackOnWhite);
    period_fill(s, from_text, s.state.working_date_text);
    // The ninth period brings the counter to 18 and the page stays; the tenth brings it to 20, so
    // rows 6 to 15 are cleared and the next period starts at the top.
    if (counter > kPageDates) {
      counter = 0;
      for (int r = kFirstPeriodRow; r <= kLastPeriodRow; ++r)
        write_at(s, r, 5, std::string(74, ' '));
    }
  }
}

}  // namespace

// Supplies the held week profile to the overload that works on the control data.
void period_fill(Session& s, const std::string& from_text, const std::string& to_text) {
  period_fill(s.data, editor_state(s).week_profile, from_text, to_text);
}

// Only Y together with a real start date leaves the loop. Any other key opens the date box, after
// which the question is asked again with the new date.
bool start_date_entry(Session& s, bool with_title) {
  bool finished = false;
  for (;;) {
    // Eight characters, the same width as a date, so the text fills the same place on the screen.
    if (!has_start_date(s.data.start_date_text)) s.data.start_date_text = "No date ";
    set_colour(s, kBlackOnWhite);
    clear_screen(s);
    set_colour(s, kBlackOnGreen);
    if (with_title) draw_texts(s, {&kStartDateTitle, 1});
    draw_texts(s, {&kStartDateAsk, 1});
    print_items(
        s, 8, 5,
        {"Please use the CURSOR KEY BOX to set up all dates ........", s.data.start_date_text});
    // The prompt reads the keyboard itself, once after each blink.
    std::string key;
    while (key.empty()) {
      write_at(s, 10, 5, std::string(28, ' ') + "Is this START DATE ok  Y  ");
      pause(s, kBlinkCount);
      write_at(s, 10, 5, std::string(28, ' ') + "Is this START DATE ok    N");
      key = poll_key(s, timing::idle(kBlinkCount));
    }
    if (is_yes(key) && has_start_date(s.data.start_date_text)) {
      set_colour(s, kBlackOnWhite);
      return finished;
    }
    // Once F has been given, the result stays true even if a later round ends with RETURN. The
    // date is still stored and must still be confirmed before the function returns.
    if (date_entry(s, true) == DateOutcome::kFinish) finished = true;
    s.data.start_date_text = s.state.working_date_text;
  }
}

void schedule_construction(Session& s) {
  bool finished = false;
  if (s.state.complete_build_flag == 1) {
    finished = start_date_entry(s, true);
  } else if (!data_present_check(s)) {
    return;
  }
  // Leaves with the start date stored, but before any method or period is asked for and before the
  // block is packed.
  if (finished) return;
  // Worked out after the start date is settled; the two together are the limits every period is
  // checked against.
  const std::string end_text = end_date_text(s.data.start_date_text);
  s.state.complete_build_flag = 0;
  for (;;) {
    insertion_method_choice(s);
    draw_period_screen(s);
    // Makes the first FROM box open on the start date, also after E has led back to the method.
    s.state.working_date_text = s.data.start_date_text;
    if (enter_periods(s, end_text) == PeriodsEnd::kFinish) break;
  }
  // The working date text here is the date that stood in the box when F was pressed.
  pack_schedule_block(s.data, s.state.working_date_text);
  save_tone(s);
}

}  // namespace lampcom
