/*
 * Shows the ON and OFF times of the switch tables side by side, a pair of rows for each cycle, and
 * prints them when the hard copy flag is set. draw_tables fills the screen and sends the headings
 * to paper on the way; print_table_rows then adds the times, so it has to run second.
 */
#include "views/switch_table_view.h"

#include "data/data_present_check.h"
#include "model/text_values.h"
#include "shell/shell.h"
#include "views/hard_copy.h"
#include "views/report.h"
#include "views/view_state.h"

namespace lampcom {
namespace {

constexpr std::string_view kTimeUnits = "        HHMMSS     ";  // 19 columns a table

int table_column(int table) {
  return 19 * (table - 1) + 6;
}
// Three columns right of the table's heading, under the HHMMSS of kTimeUnits: table 1 gives 9,
// table 2 gives 28.
int time_column(int table) {
  return 19 * (table - 1) + 9;
}
// Each cycle takes three rows, the third left blank: cycle 1 uses rows 9 and 10, cycle 2 rows 12
// and 13.
int time_row(int cycle, Edge edge) {
  return 8 + 3 * (cycle - 1) + (edge == kOn ? 1 : 2);
}
std::string_view edge_label(Edge edge) {
  return edge == kOn ? "ON  " : "OFF ";
}

std::string time_units_line() {
  std::string line;
  for (int t = 1; t <= kTables; ++t) line += kTimeUnits;
  return line;
}

void draw_tables(Session& s) {
  const bool paper = hard_copy(s);
  set_colour(s, kBlackOnWhite);
  clear_screen(s);
  write_at(s, 4, 20, "CONTROL DATA FILE :-" + s.state.entered_file_name, kBlackOnGreen);
  if (paper) {
    print_file_heading(s);
    s.printer.print("    ");
  }
  set_colour(s, kBlackOnWhite);
  for (int t = 1; t <= kTables; ++t) {
    write_at(s, 7, table_column(t), "SWITCH TABLE" + number_field(t) + " ");
    if (paper) {
      s.printer.print("   SWITCH TABLE");
      s.printer.print(number_field(t));
      s.printer.print(" ");
    }
  }
  write_at(s, 8, 1, time_units_line(), false);
  if (paper) s.printer.print_line(time_units_line());
  for (int c = 1; c <= kEditedCycles; ++c) {
    for (Edge e : {kOn, kOff}) {
      write_at(s, time_row(c, e), 1, std::string(edge_label(e)) + number_field(c), false);
      for (int t = 1; t <= kTables; ++t)
        write_at(s, time_row(c, e), time_column(t), s.data.switch_time(t, c, e), false);
    }
  }
}

// The table rows go to paper once the screen is complete. With four-digit
// times each line is 80 characters, so it ends by itself and its line end
// adds an empty line.
void print_table_rows(Session& s) {
  for (int c = 1; c <= kEditedCycles; ++c) {
    for (Edge e : {kOn, kOff}) {
      s.printer.print(edge_label(e));
      for (int t = 1; t <= kTables; ++t) {
        s.printer.print("    ");
        s.printer.print(s.data.switch_time(t, c, e));
        s.printer.print(std::string(11, ' '));
      }
      s.printer.print_line();
    }
    s.printer.print_line();
  }
}

}  // namespace

void switch_table_view(Session& s) {
  printed_report(s, [&s] {
    if (!data_present_check(s)) {
      s.state.no_data_flag = 0;
      view_state(s).hard_copy_flag.clear();
      return;
    }
    // Asked before drawing, because draw_tables reads the flag for its paper headings and clears
    // the prompt off the screen.
    if (!hard_copy(s)) hard_copy_prompt(s);
    draw_tables(s);
    if (hard_copy(s))
      print_table_rows(s);
    else
      press_any_key(s);
    // Cleared so that the next view asks again; print_all_data sets it anew before each view.
    view_state(s).hard_copy_flag.clear();
  });
}

}  // namespace lampcom
