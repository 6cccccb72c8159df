/*
 * Tests whether the Psion answers on the serial link, asks it about its PAKs and tells the
 * operator why an operation failed. The check makes a link of its own and turns a SerialError into
 * a plain false; the query works on the caller's link and lets the error through. The query keeps
 * a fixed order: open, prompt, command letter, wait for the first byte, read the whole reply, draw
 * the box. The caller goes on over the same open link, and the faults it catches go to
 * psion_fault_message, which takes the reason from show_psion_fault_reason.
 */
#include "psion/psion_link.h"

#include <array>

#include "model/text_values.h"
#include "platform/errors.h"
#include "shell/link_records.h"
#include "shell/no_reply_advice.h"
#include "shell/shell.h"

namespace lampcom {
namespace {

constexpr std::array<ScreenText, 6> kLinkFailureBox = {{
    {18, 9, "   The RS232C link to the PSION has not been correctly set up     ", kWhiteOnBlack},
    {19, 9, "                                                                  ", kWhiteOnBlack,
     false},
    {20, 9, "                                                                  ", kWhiteOnBlack,
     false},
    {21, 9, "      Check that RS232C cable is correctly plugged in.            ", kWhiteOnBlack},
    {22, 9, "                                                                  ", kWhiteOnBlack,
     false},
    {23, 9, "      Press to return to PSION sub-menu and re- try               ", kWhiteOnBlack},
}};

constexpr std::string_view kPakPrompt =
    " Please give the PAK  on the PSION which you wish to use-- Press  A or B";
constexpr std::string_view kChecking = " Checking the PSION organiser and its PAK(s),please wait";
// Must match kChecking, which is written from column 1: 45 characters come before "please wait",
// so the words start in column 46. A change to that text moves this column.
constexpr int kPleaseWaitCol = 46;
// The words "please wait" change colour this often while the PC waits.
constexpr std::chrono::milliseconds kBlinkInterval{1000};
// How often the wait looks at the keyboard, which ends it.
constexpr std::chrono::milliseconds kKeyLook{20};

// Where "PRESS ANY KEY TO CONTINUE" stands.
constexpr int kKeyPromptRow = 24, kKeyPromptCol = 54;

// Odd offsets from the top row hold text (16, 18, 20, 22) and the even ones between the borders
// are dividers (17, 19, 21). show_configuration writes to those text rows by number, from the
// column after the left border.
constexpr int kBoxTop = 15, kBoxBottom = 23, kBoxCol = 10, kBoxInside = 54;

void draw_configuration_box(Session& s) {
  for (int row = kBoxTop; row <= kBoxBottom; ++row) {
    std::string line;
    if (row == kBoxTop)
      line = box_row(kBoxInside, kBoxTopLeft, kBoxHorizontal, kBoxTopRight);
    else if (row == kBoxBottom)
      line = box_row(kBoxInside, kBoxBottomLeft, kBoxHorizontal, kBoxBottomRight);
    else if ((row - kBoxTop) % 2 == 1)
      line = box_row(kBoxInside, kBoxVertical, ' ', kBoxVertical);
    else
      line = box_row(kBoxInside, kBoxLeftTee, kBoxHorizontal, kBoxRightTee);
    write_at(s, row, kBoxCol, line, row == kBoxBottom);
  }
}

// The box goes first: its text rows are drawn with blank insides, which would wipe out words
// already written there.
void show_configuration(Session& s, const orgcom::Configuration& c) {
  set_colour(s, kBlackOnWhite);
  clear_screen(s);
  set_colour(s, kBlackOnGreen);
  draw_configuration_box(s);
  write_at(s, 16, 11, "This is Your PSION System configuration");
  write_at(s, 18, 11,
           orgcom::model_text(c) + " with " + orgcom::pak_b_text(c) + " Grand total of" +
               number_field(c.files_a + c.files_b) + " files",
           false);
  write_at(s, 20, 11,
           "PAK A: has " + number_field(c.files_a) + " files with room for " +
               number_field(c.room_a) + " more",
           false);
  write_at(s, 22, 11,
           "PAK B: has " + number_field(c.files_b) + " files with room for " +
               number_field(c.room_b) + " more",
           false);
}

// The blinking wait for the first byte of the reply. A key ends it, and so
// does the time limit: the PC waited for ever.
void wait_for_configuration(Session& s, orgcom::Link& link) {
  using std::chrono::milliseconds;
  // Counts 20 ms for each look at the keyboard and is not read from a clock. The limit is tested
  // only between colour changes, so a limit of 2500 ms would end the wait at 3000.
  milliseconds waited{0};
  bool green = true;
  write_at(s, 19, 1, kChecking);
  while (!link.byte_waiting()) {
    if (waited >= orgcom::kConfigurationWait)
      throw SerialError("the PSION has not answered the configuration query");
    // One second in one colour: the byte or a key ends it early.
    for (milliseconds part{0}; part < kBlinkInterval && !link.byte_waiting();
         part += kKeyLook, waited += kKeyLook) {
      if (!poll_key(s, kKeyLook).empty())
        throw SerialError("the wait for the PSION was ended with a key");
    }
    // A byte that came during the last look leaves the loop before another colour change. It is
    // only noticed here; read_group takes it with the rest of the reply.
    if (link.byte_waiting()) break;
    green = !green;
    set_colour(s, green ? kBlackOnGreen : kBlackOnWhite);
    write_at(s, 19, kPleaseWaitCol, "please wait");
  }
}

}  // namespace

bool psion_link_check(Session& s) {
  orgcom::Link link(s.platform.serial, s.platform.clock);
  bool passed = false;
  try {
    link.open();
    passed = link.check();
  } catch (const SerialError&) {
    // A port that cannot be opened, or an echo cut short, is a link that
    // has not been set up.
    passed = false;
  }
  if (passed) return true;
  draw_texts(s, kLinkFailureBox);
  key_wait(s);
  set_colour(s, kBlackOnWhite);
  return false;
}

PsionConfiguration psion_configuration_query(Session& s, orgcom::Link& link) {
  // Opened before the prompt, so a port that fails ends the query before the operator is asked for
  // anything.
  link.open();
  clear_screen(s);
  write_at(s, 16, 1, kPakPrompt, kBlackOnGreen);
  std::string pak;
  // Any key but A or B, in either case, is passed over, so pak holds one capital letter when its
  // first character is sent as the command.
  while (pak.empty()) {
    const std::string& key = key_wait(s);
    if (key == "A" || key == "a") pak = "A";
    if (key == "B" || key == "b") pak = "B";
  }
  link.send_command(pak[0]);
  PsionConfiguration result;
  result.pak_text = pak + ":";
  wait_for_configuration(s, link);
  const auto bytes = link.read_group(orgcom::kConfigurationLength, orgcom::kGroupWait,
                                     "the PSION's configuration reply was cut short");
  result.reply = orgcom::parse_configuration(std::string(bytes.begin(), bytes.end()));
  show_configuration(s, result.reply);
  press_any_key(s);
  clear_rows(s, 15);
  return result;
}

void show_psion_fault_reason(Session& s, const std::exception& fault, int row) {
  const auto* silent = dynamic_cast<const NoReplyError*>(&fault);
  if (!silent) {
    write_at(s, row, 1, within_row(std::string(" ") + fault.what(), 1));
    return;
  }
  const NoReplyAdvice advice = no_reply_advice(s, *silent);
  write_at(s, row, 1, within_row(" " + advice.waited, 1));
  // The register's note, when there is one, keeps the row under the reason.
  if (!s.register_note.empty() || row + 2 > kKeyPromptRow) return;
  write_at(s, row + 1, 1, within_row(" " + advice.other_port, 1));
  // Whole names only, left of the key prompt when they share its row.
  std::string ports = " " + advice.ports;
  // At row 22 the ports fall on row 24, beside the key prompt at column 54: 52 characters fit and
  // column 53 stays blank.
  const std::size_t room = row + 2 == kKeyPromptRow ? kKeyPromptCol - 2 : ScreenModel::kCols - 1;
  if (ports.size() > room) {
    // Cuts at the last double space that starts within the room: with room for 52 and a gap at 45,
    // 45 characters stay. Without a gap the text is cut at the room itself.
    const std::size_t gap = ports.rfind("  ", room);
    ports.resize(gap == std::string::npos ? room : gap);
  }
  write_at(s, row + 2, 1, ports, false);
}

// Expects the operation's record to be kept already, as row 23 shows the register's note. A fault
// that is not a DiscError is reported as a failed link.
void psion_fault_message(Session& s, const std::exception& fault) {
  const bool disc = dynamic_cast<const DiscError*>(&fault) != nullptr;
  write_at(s, 20, 10,
           disc ? "There has been a file creation/load error          "
                : "The link to the PSION has failed                   ",
           kBlackOnGreen);
  write_at(s, 21, 1, "Aborting COMMS activity and returning to PSION menu");
  show_psion_fault_reason(s, fault, 22);
  set_colour(s, kBlackOnWhite);
  show_register_note(s, 23, 1);
  press_any_key(s);
  // The key that dismissed the message is dropped here, whereas psion_link_check leaves its key as
  // the current one.
  s.current_key.clear();
}

}  // namespace lampcom
