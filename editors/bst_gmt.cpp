/*
 * Works out the BST and GMT dates from the start date, shows them with the rule behind them, and
 * lets the operator replace them by hand until they are accepted. Both ways pass each date through
 * the one working date of the session and leave a weekday beside it in the editor state, which
 * picks the question asked. A finish request in that state ends the question loop from inside the
 * entries. The dates reach the schedule block only after the loop, so leaving early for want of a
 * start date packs nothing.
 */
#include "editors/bst_gmt.h"

#include <array>
#include <string>

#include "data/data_present_check.h"
#include "editors/date_entry.h"
#include "editors/editor_state.h"
#include "editors/schedule_construction.h"
#include "model/calendar.h"
#include "model/changeover_rule.h"
#include "model/schedule_dates.h"
#include "model/text_values.h"
#include "shell/shell.h"

namespace lampcom {
namespace {

constexpr int kSunday = 7;
constexpr std::string_view kNoDates = "00:00:00";
constexpr std::string_view kStartDateIs = "The STARTDATE  of this CONTROL DATA FILE is ";

// They fill rows 5 to 8 exactly, so they are written without line ends.
using RuleLines = std::array<std::string_view, 4>;
constexpr RuleLines kFourthSaturdayRule = {
    " ******************************BST/GMT******************************************",
    " The algorithm is that BST starts on the last SUNDAY of MARCH  and  ends on the ",
    " the SUNDAY after the  4th SATURDAY of OCTOBER                                  ",
    "       This may be modified to fall in line with Europe beginning 1993          ",
};
// The rule the dates follow from 1996 on: the text must not name another
// Sunday than the one offered beside it.
constexpr RuleLines kLastSundayRule = {
    " ******************************BST/GMT******************************************",
    " The algorithm is that BST starts on the last SUNDAY of MARCH  and  ends on the ",
    " the last SUNDAY of OCTOBER                                                     ",
    "       This is the rule in the UK and the rest of Europe since 1996             ",
};

constexpr std::array<ScreenText, 4> kAcceptTexts = {{
    {10, 5, "If the AUTO BST/GMT dates are not acceptable then by"},
    {11, 5, "pressing N at the appropriate time you can choose to"},
    {12, 5, "insert the DATES of your choice."},
    {13, 5, "press Y to accept your dates (Ignore the SUNDAY message)"},
}};

constexpr std::array<ScreenText, 2> kNoStartDateTexts = {{
    {3, 5, " There is no  STARTDATE  for this CONTROL DATA FILE      ", kBlackOnGreen},
    {5, 5, " or there is no  CONTROL DATA FILE in the working area   ", kBlackOnGreen},
}};

constexpr std::array<ScreenText, 2> kManualQuestion = {{
    {12, 5, "You have chosen to insert the BST/GMT dates manually              "},
    {13, 5, "Do you wish to insert any BST/GMT or similar time change dates Y/N"},
}};

constexpr std::array<ScreenText, 2> kManualHowTo = {{
    {15, 5, "Please use the CURSOR KEY BOX to set up all dates        "},
    {16, 5, "The dates must be for a SUNDAY   (only in the UK? )      "},
}};

// The text of the rule that gives the GMT date of this start date.
const RuleLines& rule_lines(const std::string& start_date_text) {
  // The year comes from the GMT date itself, not from the start date, so the text fits the year
  // the changeover falls in. Positions 7 and 8 hold it: a date ending in :95 gives 95.
  const std::string gmt = automatic_changeover_date(start_date_text, Changeover::kGmt);
  const int year = static_cast<int>(decimal_value(mid(gmt, 7, 2)));
  return gmt_after_fourth_saturday(year) ? kFourthSaturdayRule : kLastSundayRule;
}

// The 26 trailing blanks wipe what a longer text left on the row.
void show_date(Session& s, int row, std::string_view label, const std::string& text) {
  write_at(s, row, 1, std::string(label) + "=" + text + std::string(26, ' '), kBlackOnGreen);
}

void show_changeover_dates(Session& s) {
  show_date(s, 19, "BST DATE ", s.data.bst_date_text);
  show_date(s, 20, "GMT DATE ", s.data.gmt_date_text);
}

bool is_no(const std::string& key) {
  return key == "N" || key == "n";
}

}  // namespace

// The weekday is set to Sunday, not computed, since both rules end on a Sunday. Each call starts
// again from the start date, so the order of the two searches matters only for the working date
// left behind.
std::string automatic_changeover_search(Session& s, Changeover which) {
  // The search works on the working date, which keeps the date found (and
  // the start month's length) for the date entries that follow.
  s.state.working_date_text = s.data.start_date_text;
  date_entry(s, false);
  s.state.working_date_text = automatic_changeover_date(s.data.start_date_text, which);
  // Must follow the assignment above, or the parsed parts would still be those of the start date.
  parse_working_date(s);
  (which == Changeover::kBst ? editor_state(s).bst_weekday : editor_state(s).gmt_weekday) = kSunday;
  return s.state.working_date_text;
}

// Stores both dates or zeroes both. A finish request raised here does not stop the entry; it tells
// bst_gmt_routine to accept the result without asking again.
void manual_changeover_entry(Session& s) {
  s.state.working_date_text = s.data.start_date_text;
  set_colour(s, kBlackOnWhite);
  clear_screen(s);
  if (has_start_date(s.data.start_date_text)) {
    write_at(s, 4, 5, std::string(kStartDateIs) + s.data.start_date_text);
  } else if (start_date_entry(s, false)) {
    editor_state(s).finish_request = true;
  }
  draw_texts(s, kManualQuestion);
  // Any key but yes means no time change: both dates become 00:00:00, and the finish request keeps
  // the caller from asking about them.
  if (!is_yes(key_wait(s))) {
    s.data.bst_date_text = std::string(kNoDates);
    s.data.gmt_date_text = std::string(kNoDates);
    editor_state(s).finish_request = true;
    return;
  }
  draw_texts(s, kManualHowTo);
  // GMT comes last, so the working date ends as the GMT date, just as after the automatic search.
  for (Changeover which : {Changeover::kBst, Changeover::kGmt}) {
    // Finishing at the BST date still stores it and goes on to the GMT date; only the closing
    // question is skipped.
    if (date_entry(s, true) == DateOutcome::kFinish) editor_state(s).finish_request = true;
    const bool bst = which == Changeover::kBst;
    (bst ? editor_state(s).bst_weekday : editor_state(s).gmt_weekday) = weekday_computation(s);
    (bst ? s.data.bst_date_text : s.data.gmt_date_text) = s.state.working_date_text;
    show_date(s, bst ? 19 : 20, bst ? "BST DATE " : "GMT DATE ", s.state.working_date_text);
  }
  set_colour(s, kBlackOnWhite);
}

void bst_gmt_routine(Session& s) {
  // A request left from earlier use would end the loop below before its first question.
  editor_state(s).finish_request = false;
  // Only the warning matters here: the result is not used, and the routine goes on either way. A
  // complete build skips it.
  if (s.state.complete_build_flag == 0) data_present_check(s);
  set_colour(s, kBlackOnWhite);
  clear_screen(s);
  if (!has_start_date(s.data.start_date_text)) {
    s.data.start_date_text = "No date ";
    // Only a complete build asks for the missing start date. If that entry asks to finish, the
    // automatic dates below are taken without a question.
    if (s.state.complete_build_flag == 1 && start_date_entry(s, false))
      editor_state(s).finish_request = true;
  }
  set_colour(s, kBlackOnGreen);
  if (!has_start_date(s.data.start_date_text) && s.state.complete_build_flag == 0) {
    draw_texts(s, kNoStartDateTexts);
    press_any_key(s);
    s.state.complete_build_flag = 0;
    return;
  }
  write_at(s, 3, 5, std::string(kStartDateIs) + s.data.start_date_text, kBlackOnGreen);
  s.screen().locate(5, 1);
  for (auto line : rule_lines(s.data.start_date_text)) s.screen().print(line);
  draw_texts(s, kAcceptTexts);
  // The flag counts for one pass: the next call is an ordinary one unless the flag is set again.
  s.state.complete_build_flag = 0;

  s.data.bst_date_text = automatic_changeover_search(s, Changeover::kBst);
  s.data.gmt_date_text = automatic_changeover_search(s, Changeover::kGmt);
  clear_rows(s, 17);
  show_changeover_dates(s);
  for (;;) {
    // Tested before the question, so a request from the manual entry ends the loop at once. It is
    // cleared here so that it does not outlive this call.
    if (editor_state(s).finish_request) {
      editor_state(s).finish_request = false;
      break;
    }
    set_colour(s, kBlackOnGreen);
    // The automatic dates both carry 7 and get the Y/N question. A manual date with weekday 3 gets
    // the other text instead, but it is advice only.
    if (editor_state(s).bst_weekday != kSunday || editor_state(s).gmt_weekday != kSunday) {
      write_at(s, 21, 1, "these dates are  not  SUNDAYS........Press N");
    } else {
      write_at(s, 21, 1, "these dates are both  SUNDAYS...............");
      write_at(s, 22, 1, " Are these dates OK  ?   Press Y/N          ", false);
    }
    // Every key except N and n accepts, even for dates that are not Sundays.
    if (!is_no(key_wait(s))) break;
    manual_changeover_entry(s);
  }
  save_tone(s);
  set_colour(s, kBlackOnWhite);
  // Each way out of the loop comes through here. The working date passed is the last one handled:
  // the GMT date, unless the manual question was declined.
  pack_schedule_block(s.data, s.state.working_date_text);
}

}  // namespace lampcom
