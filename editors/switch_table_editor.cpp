/*
 * Lets the operator go through the switch tables in turn, setting an ON and an OFF time for each
 * cycle, and then builds the records from the result. The records are first decoded into switch
 * times for display; accepted pairs are also appended to the table's hex text, from which the
 * rebuild encodes the records. Hex text must therefore be cleared before a table is edited, and
 * filled from the old record for tables that were not reached.
 */
#include "editors/switch_table_editor.h"

#include <array>
#include <cstdint>
#include <string>

#include "data/data_present_check.h"
#include "editors/date_entry.h"
#include "model/text_values.h"
#include "shell/shell.h"
#include "terminal/keys.h"

namespace lampcom {
namespace {

// The frame runs from column 15 to column 64, and a seven-column field at column 55 ends at 61,
// inside it.
constexpr int kFrameCol = 15;
constexpr int kFrameInside = 48;
constexpr int kTimeCol = 55;
constexpr int kFieldWidth = 7;
// The spelling is the one operators know.
constexpr std::string_view kRuleError = "error - OFF beforl ON";
// The rebuild takes no time here; on the PC it took long enough to read
// "COMPUTING...", which tells the operator the tables are being built.
constexpr int kComputingHold = 250;

constexpr std::array<ScreenText, 4> kInstructionLines = {{
    {18, 1, " SPACE BAR will leave each entry unchanged       ", kBlackOnGreen},
    {19, 1, " press 'E'to finish with present Switch Table    ", kBlackOnGreen},
    {20, 1, " press 'F'to finish with ALL Switch Tables       ", kBlackOnGreen},
    {23, 1, " N.B. Read HELP to understand what each key does ", kBlackOnGreen},
}};

std::string frame_row(std::uint8_t left, std::uint8_t fill, std::uint8_t right) {
  return box_row(kFrameInside, left, fill, right);
}

// Cycle 1 has ON at row 6 and OFF at row 7, and each later cycle is three rows down. The row left
// between pairs holds a divider of the frame.
int time_row(int cycle, Edge edge) {
  return 3 * cycle + (edge == kOn ? 3 : 4);
}

void draw_table_screen(Session& s, int table) {
  set_colour(s, kBlackOnWhite);
  clear_screen(s);
  write_at(s, 2, 1,
           std::string(kFrameCol - 1, ' ') + frame_row(kBoxTopLeft, kBoxHorizontal, kBoxTopRight));
  for (int r = 3; r <= 16; ++r) {
    const bool divider = r == 5 || r == 8 || r == 11 || r == 14;
    write_at(s, r, kFrameCol,
             divider ? frame_row(kBoxLeftTee, kBoxHorizontal, kBoxRightTee)
                     : frame_row(kBoxVertical, ' ', kBoxVertical));
  }
  write_at(s, 17, kFrameCol, frame_row(kBoxBottomLeft, kBoxHorizontal, kBoxBottomRight));
  for (int c = 1; c <= kEditedCycles; ++c) {
    write_at(s, time_row(c, kOn), 22,
             "SWITCH CYCLE" + number_field(c) + " " + " ON" + "............");
    write_at(s, time_row(c, kOff), 39, "OFF............");
  }
  for (int c = 1; c <= kEditedCycles; ++c) {
    write_at(s, time_row(c, kOn), kTimeCol, s.data.switch_time(table, c, kOn));
    write_at(s, time_row(c, kOff), kTimeCol, s.data.switch_time(table, c, kOff));
  }
  write_at(s, 3, kTimeCol, "TIME");
  write_at(s, 4, 22, "SWITCH TABLE NUMBER" + number_field(table) + "           HHMM");
}

// A table this run never reached (F before it) keeps its record exactly,
// cycles 5 to 8 included: its hex text is taken from the record, so the
// rebuild cannot empty a table the operator did not visit.
void keep_unreached_tables(ControlData& d, int first_unreached) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (int t = first_unreached; t <= kTables; ++t) {
    std::string digits;
    // Tables count from 1 and the arrays from 0. Each byte gives two digits, high half first: 0x3A
    // becomes "3A".
    for (std::uint8_t b : d.records[t - 1]) {
      digits += kHex[b >> 4];
      digits += kHex[b & 0x0F];
    }
    d.hex_texts[t - 1] = digits;
  }
}

void rebuild(Session& s, int first_unreached) {
  // This must come before the encoding, which works from the hex texts.
  keep_unreached_tables(s.data, first_unreached);
  clear_screen(s);
  write_at(s, 15, 30, "COMPUTING...........BACK IN A MIP", kBlackOnGreen);
  set_colour(s, kBlackOnWhite);
  encode_switch_table_records(s.data);
  pause(s, kComputingHold);
}

// kNext goes on to the following table, kFinish rebuilds with what has been entered, and kLeave
// ends the editor without a rebuild.
enum class TableEnd { kNext, kFinish, kLeave };

// The eight entries of one table, in the order ON then OFF for each cycle.
TableEnd edit_table(Session& s, int table) {
  for (int c = 1; c <= kEditedCycles; ++c) {
    // The edge is raised at the bottom of the loop, only once an entry stands, so that a refused
    // pair can go back to ON.
    for (int edge = kOn; edge <= kOff;) {
      const Edge e = static_cast<Edge>(edge);
      write_at(s, 21, 28, "SETUP NEXT TIME HERE >>", kBlackOnWhite);
      const std::string key = time_entry(s);
      const bool first_entry = table == 1 && c == 1 && e == kOn;
      if (keys::is_letter(key, 'F')) return first_entry ? TableEnd::kLeave : TableEnd::kFinish;
      // E and F end the table at once. Its hex text then holds just the cycles whose OFF was
      // accepted; an ON time set immediately before is not in it.
      if (keys::is_letter(key, 'E')) return TableEnd::kNext;
      std::string& time = s.data.switch_time(table, c, e);
      // RETURN takes the time shown, "07:45" being stored as "0745"; SPACE keeps the stored one.
      if (key == keys::kReturn)
        time = mid(s.state.working_time_text, 1, 2) + mid(s.state.working_time_text, 4, 2);
      if (e == kOff) {
        const std::string& on = s.data.switch_time(table, c, kOn);
        // Four-digit times compare correctly as text: ON "0900" with OFF "0815" is refused, while
        // equal times pass. The refused times stay stored and only their display is blanked.
        if (on > time) {
          write_at(s, 22, 22, kRuleError, kBlackOnWhite);
          const std::string blanks(kFieldWidth, ' ');
          write_at(s, time_row(c, kOn), kTimeCol, blanks);
          write_at(s, time_row(c, kOff), kTimeCol, blanks);
          write_at(s, 19, kTimeCol, blanks);
          edge = kOn;
          continue;
        }
        write_at(s, 22, 22, std::string(kRuleError.size(), ' '), kBlackOnWhite);
        // Each cycle adds twelve digits, "00" following each time: 0745 and 0900 give
        // "074500090000".
        s.data.hex_texts[table - 1] += on + "00" + time + "00";
      }
      write_at(s, time_row(c, e), kTimeCol, time, kBlackOnGreen);
      set_colour(s, kBlackOnWhite);
      ++edge;
    }
  }
  return TableEnd::kNext;
}

}  // namespace

void switch_table_instruction_lines(Session& s) {
  draw_texts(s, kInstructionLines);
  // The placeholder is stored as the data file name, not merely shown.
  if (s.state.data_file_name.empty()) s.state.data_file_name = "NAMELESS.   ";
  write_at(s, 24, 1, " The DATA FILE is called........." + s.state.data_file_name, kBlackOnGreen,
           false);
  set_colour(s, kBlackOnWhite);
}

void switch_table_editor(Session& s) {
  decode_switch_table_records(s.data);
  // A raised build flag skips the check for data in memory.
  if (s.state.complete_build_flag == 0 && !data_present_check(s)) return;
  for (int t = 1; t <= kTables; ++t) {
    s.data.hex_texts[t - 1].clear();
    draw_table_screen(s, t);
    switch (edit_table(s, t)) {
      case TableEnd::kLeave:
        // Times set in a first cycle that broke the rule are not kept.
        decode_switch_table_records(s.data);
        return;
      case TableEnd::kFinish:
        // Finishing in table 2 keeps tables 3 and 4 from their records.
        rebuild(s, t + 1);
        return;
      case TableEnd::kNext:
        break;
    }
  }
  // All tables were visited, so none is left to keep.
  rebuild(s, kTables + 1);
}

}  // namespace lampcom
