/*
 * Asks how switch table numbers are to be spread over the days of the week and leaves the answer
 * in the editor state, as seven numbers from Monday to Sunday and a flag for the method. The
 * choice screen leads either to one number for the weekdays or to a number for each day. The
 * single option returns once it has a number it accepts; the profile option can be refused at its
 * weekend question, and then the choice screen is shown again.
 */
#include "editors/insertion_method.h"

#include <array>
#include <cstdint>
#include <string>

#include "editors/editor_state.h"
#include "model/text_values.h"
#include "shell/shell.h"
#include "terminal/keys.h"

namespace lampcom {
namespace {

// With its two borders the panel is 67 columns wide, from column 4 to column 70.
constexpr int kPanelLeft = 4;
constexpr int kPanelInside = 65;
constexpr int kTextCol = 6;
// Each day of the profile entry takes a digit and four blanks.
constexpr std::size_t kDayWidth = 5;
constexpr std::size_t kProfileWidth = 7 * kDayWidth;
// "WRONG CHOICE" stands this long before the question is asked again, which
// clears the screen; without it the message would never be seen.
constexpr int kWrongChoicePause = timing::kPause;

constexpr std::array<ScreenText, 5> kMethodTexts = {{
    {3, 6, "    CHOOSING THE SWITCH TABLE NUMBER INSERTION METHOD        ", kBlackOnGreen},
    {4, 6, " You can choose to insert one switch table into every day    ", kBlackOnGreen},
    {5, 6, " or set up a WEEK versus SWITCH TABLE NUMBER profile         ", kBlackOnGreen},
    {6, 6, " Press    S     for SINGLE SWITCH TABLE  option              ", kBlackOnGreen},
    {7, 6, " Press    P     for PROFILE  of WEEK v SWITCH TABLE          ", kBlackOnGreen},
}};

constexpr std::string_view kOnlyNumbers =
    "     Only numbers from 0 to 4 will be accepted                ";
constexpr std::string_view kDayNames =
    "           MON  TUE  WED THUR  FRI  SAT  SUN                  ";

constexpr std::array<ScreenText, 2> kSingleTexts = {{
    {5, 6, "  Please give the SWITCH TABLE NUMBER that you wish to use    ", kBlackOnGreen},
    {6, 6, kOnlyNumbers, kBlackOnGreen},
}};

constexpr std::array<ScreenText, 7> kNoteTexts = {{
    {3, 6, "                    IMPORTANT NOTE                            ", kBlackOnGreen},
    {4, 6, "                 ===================                          ", kBlackOnGreen},
    {5, 6, "     If you are using the software for SCHOOL FLASHERS        ", kBlackOnGreen},
    {6, 6, "     then the SATURDAYS and SUNDAYS should normally be        ", kBlackOnGreen},
    {7, 6, "     set to '0' Since this corresponds to ' OFF '             ", kBlackOnGreen},
    {8, 6, "     If you use 1,2,3,4 then the flashers may operate         ", kBlackOnGreen},
    {9, 6, "     on SAT. and SUN.(SOFTWARE WILL ASK FOR CONFIRMATION)     ", kBlackOnGreen},
}};

constexpr std::array<ScreenText, 3> kOfferTexts = {{
    {20, 6, kDayNames, kBlackOnGreen},
    {21, 6, "    This is the current SWITCH TABLE versus DAY OF WEEK       ", kBlackOnGreen},
    {22, 6, "    Press Y to ACCEPT or any other key to modify              ", kBlackOnGreen},
}};

constexpr std::array<ScreenText, 4> kEntryTexts = {{
    {17, 6, kOnlyNumbers, kBlackOnGreen},
    {18, 6, "  Please insert the SWITCH TABLE required against DAY OF WEEK ", kBlackOnGreen},
    {20, 6, kDayNames, kBlackOnGreen},
    {21, 6, "       ", kBlackOnGreen},
}};

constexpr std::array<ScreenText, 2> kWeekendTexts = {{
    {22, 6, " A number > zero for SAT or SUN will cause flashing           ", kBlackOnGreen},
    {23, 6, " on these days, is this OK Y/N                                ", kBlackOnGreen, false},
}};

std::string panel_row(std::uint8_t left, std::uint8_t fill, std::uint8_t right) {
  return box_row(kPanelInside, left, fill, right);
}

// Ten rows from row r+1, columns 4-70; the last without a line end, so the
// lower panel (r = 14) does not scroll the screen.
void boxed_panel(Session& s, int r) {
  write_at(s, r + 1, kPanelLeft, panel_row(kBoxTopLeft, kBoxHorizontal, kBoxTopRight));
  for (int row = r + 2; row <= r + 9; ++row)
    write_at(s, row, kPanelLeft, panel_row(kBoxVertical, ' ', kBoxVertical));
  write_at(s, r + 10, kPanelLeft, panel_row(kBoxBottomLeft, kBoxHorizontal, kBoxBottomRight),
           false);
}

// Sixty blanks from column 6 end at column 65, so the panel's borders at columns 4 and 70 are left
// alone.
void blank_rows_20_to_22(Session& s) {
  for (int r = 20; r <= 22; ++r) write_at(s, r, kTextCol, std::string(60, ' '));
}

void single_switch_table_option(Session& s) {
  for (;;) {
    set_colour(s, kBlackOnWhite);
    clear_screen(s);
    boxed_panel(s, 1);
    draw_texts(s, kSingleTexts);
    const int value = key_value(key_wait(s));
    if (value <= 4) {
      // The single number covers Monday to Friday and the weekend is set to 0: key 2 gives 2 2 2 2
      // 2 0 0.
      for (int day = 0; day < 5; ++day) editor_state(s).week_profile[day] = value;
      editor_state(s).week_profile[5] = editor_state(s).week_profile[6] = 0;
      set_colour(s, kBlackOnWhite);
      return;
    }
    write_at(s, 7, 1, "WRONG CHOICE.....0,1,2,3,4 only");
    pause(s, kWrongChoicePause);
  }
}

// Row 19 lies directly above the day names that kOfferTexts puts on row 20, so the numbers read as
// a line over their days.
void offer_row(Session& s) {
  std::string row(11, ' ');
  for (int day = 0; day < 7; ++day) {
    if (day > 0) row += "  ";
    row += number_field(editor_state(s).week_profile[day]);
  }
  row += std::string(17, ' ');
  write_at(s, 19, kTextCol, row);
}

// The text typed so far is also the counter: each accepted digit adds five characters, so the loop
// ends at 35, when seven days are in.
void profile_entry(Session& s) {
  blank_rows_20_to_22(s);
  draw_texts(s, kEntryTexts);
  std::string text;
  while (text.size() < kProfileWidth) {
    const std::string& key = key_wait(s);
    if (key == keys::kBackspace && !text.empty()) {
      // Backspace removes a whole day, the digit with its four blanks, so the length stays a
      // multiple of five.
      text.resize(text.size() - std::min(text.size(), kDayWidth));
      // The redraw below is shorter than the row it replaces and would leave the removed digit
      // standing. The text starts at column 18; going back from 10 characters to 5, the digit to
      // remove is at column 23, and these six blanks cover columns 18 to 23. The redraw then
      // restores the digit before it.
      write_at(s, 21, 13 + static_cast<int>(text.size()), std::string(6, ' '), kBlackOnWhite);
      set_colour(s, kBlackOnGreen);
    } else if (key.size() == 1 && key[0] >= '0' && key[0] <= '4') {
      // A key other than 0 to 4 adds nothing, and the row is simply drawn again.
      text += key + "    ";
    }
    write_at(s, 21, 12, std::string(6, ' ') + text);
  }
  // The digits stand at positions 0, 5, 10 and so on to 30; Saturday, day 5, is read from position
  // 25.
  for (int day = 0; day < 7; ++day) editor_state(s).week_profile[day] = text[kDayWidth * day] - '0';
}

// Returns false when the operator wants to choose again.
bool week_profile_option(Session& s) {
  // The whole screen is green, the clear included.
  set_colour(s, kBlackOnGreen);
  clear_screen(s);
  boxed_panel(s, 1);
  draw_texts(s, kNoteTexts);
  warning_tone(s);
  set_colour(s, kBlackOnGreen);
  blank_rows_20_to_22(s);
  // The second panel takes rows 15 to 24, below the note in rows 2 to 11.
  boxed_panel(s, 14);
  write_at(s, 16, kTextCol, "    SETTING UP THE SWITCH TABLE TO BE USED FOR EACH DAY       ");
  // Monday's number decides whether there is a profile to offer; with 0 there the entry starts at
  // once.
  if (editor_state(s).week_profile[0] != 0) {
    offer_row(s);
    draw_texts(s, kOfferTexts);
    // Accepting keeps the stored profile as it is and returns before the weekend question.
    if (is_yes(key_wait(s))) return true;
  }
  profile_entry(s);
  const auto& p = editor_state(s).week_profile;
  if (p[5] > 0 || p[6] > 0) {
    write_at(s, 22, kTextCol, std::string(60, ' '));
    draw_texts(s, kWeekendTexts);
    // The new profile is already stored when this is asked. Refusing it returns to the choice
    // screen but does not bring the earlier numbers back.
    return is_yes(key_wait(s));
  }
  return true;
}

}  // namespace

void insertion_method_choice(Session& s) {
  for (;;) {
    set_colour(s, kBlackOnWhite);
    clear_screen(s);
    boxed_panel(s, 1);
    draw_texts(s, kMethodTexts);
    const std::string& key = key_wait(s);
    if (key == "S" || key == "s") {
      editor_state(s).profile_method = false;
      single_switch_table_option(s);
      return;
    }
    if (key == "P" || key == "p") {
      editor_state(s).profile_method = true;
      const bool accepted = week_profile_option(s);
      // The profile option leaves black on green set, so the colour is put back whether or not the
      // profile was accepted.
      set_colour(s, kBlackOnWhite);
      if (accepted) return;
    }
  }
}

}  // namespace lampcom
