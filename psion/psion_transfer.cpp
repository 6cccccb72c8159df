#include "psion/psion_transfer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "data/data_files.h"
#include "data/directory_listing.h"
#include "data/numbered_backup.h"
#include "files/relative_names.h"
#include "platform/errors.h"
#include "psion/orgcom_link.h"
#include "psion/psion_link.h"
#include "shell/link_records.h"
#include "shell/recovery.h"
#include "shell/shell.h"

namespace lampcom {
namespace {

using std::chrono::seconds;

// The PC's fixed waits around each file it sends, and before it asks for
// the next file of a get: ORGCOM needs them to get ready.
constexpr seconds kBeforeCommand{2};
constexpr seconds kBeforeName{1};
constexpr seconds kBeforeData{3};
constexpr seconds kAfterFile{1};
constexpr seconds kBeforeNextFile{2};

constexpr std::array<ScreenText, 4> kSendPrompt = {{
    {20, 5, "Please give the name(s) of the CONTROL DATA FILES   (WITH extension)"},
    {21, 5, " you wish to send to the PSION LZ  stored on PAK "},
    {22, 5, " e.g.  FILENAME1<RETURN>  FILENAME2<RETURN>  FILENAME3<RETURN><RETURN>"},
    {23, 1, "Press <RETURN> without a FILENAME to indicate end of list", kBlackOnGreen, false},
}};

constexpr std::array<ScreenText, 4> kGetHeadings = {{
    {2, 10, " GETTING CONTROL DATA FILES FROM PSION LZ :-   PAK  ", kBlackOnGreen},
    {3, 10, " the files are transferred to the LAMPCOM directory   ", kBlackOnGreen},
    {5, 15, "THE FOLLOWING FILES HAVE BEEN TRANSFERRED", kBlackOnGreen},
    {7, 15, "DATA FILENAME", kBlackOnGreen},
}};

// Sent files: five to a row from row 2, 16 columns each.
constexpr int kSentRow = 2, kPerRow = 5, kColumnWidth = 16;
// Files not sent: seven to a row from row 17, 12 columns each. Rows 17 to 19
// hold 21 names; the rest are counted on row 22.
constexpr int kNotSentRow = 17, kNotSentPerRow = 7, kNotSentWidth = 12, kNotSentRows = 3;
// The get's progress rows: files from row 9 down to row 24.
constexpr int kFirstProgressRow = 9, kProgressRows = 16;
// While a file comes, its row shows ">>>" marks in columns 1 to 13 and
// "GETTING DATA" from column 40; they go when the file is on the disc.
constexpr std::size_t kMarksWidth = 14, kGettingWidth = 20;

// Where the note of a record not kept goes: rows each result leaves free.
constexpr int kSendNoteRow = 21, kGetNoteRow = 4, kListNoteRow = 20, kNoteCol = 1;

orgcom::Link link_of(Session& s) {
  return orgcom::Link(s.platform.serial, s.platform.clock);
}

void show_not_sent(Session& s, const std::string& name, int& not_sent_count) {
  const int c = not_sent_count - 1;
  if (c < kNotSentPerRow * kNotSentRows) {
    const int col = kNotSentWidth * (c % kNotSentPerRow) + 1;
    write_at(s, kNotSentRow + c / kNotSentPerRow, col,
             within_row(name.substr(0, kNotSentWidth), col));
  } else {
    write_at(s, 22, 1,
             " and " + std::to_string(c + 1 - kNotSentPerRow * kNotSentRows) +
                 " more files not transferred",
             false);
  }
  ++not_sent_count;
}

// The names to send, typed under the PC's listing: at most 40.
std::vector<std::string> typed_names(Session& s, const std::string& pak_letter) {
  build_directory_listing(s);
  show_first_page(s);
  clear_file_pattern_list(s);
  std::string typed_line;
  set_colour(s, kBlackOnWhite);
  for (const auto& t : kSendPrompt) {
    std::string text(t.text);
    if (t.row == 21) text += pak_letter;
    write_at(s, t.row, t.col, text, t.colour, t.line_end);
  }
  std::vector<std::string> names;
  while (names.size() < orgcom::kMaxSendNames) {
    const std::string name = read_file_name(s);
    if (name.empty()) break;
    names.push_back(name);
    typed_line += name + "  ";
    write_at(s, 24, 1, within_row(typed_line, 1), kBlackOnWhite, false);
  }
  return names;
}

// The first 583 bytes of a PC file named by the user; nothing for a name
// that does not stay in the working directory.
std::optional<std::vector<std::uint8_t>> file_to_send(Session& s, const std::string& name) {
  if (!stays_below_working_directory(name)) return std::nullopt;
  auto bytes = s.platform.disc.read_file(name, kControlDataFileSize);
  if (!bytes || bytes->size() < kControlDataFileSize) return std::nullopt;
  return bytes;
}

// One file on the wire: the answer to the send command has come and was not
// "PAK full".
void send_one_file(Session& s, orgcom::Link& link, const std::string& psion_name,
                   const std::vector<std::uint8_t>& file) {
  s.platform.clock.pause(kBeforeName, timing::PauseKind::kLink);
  link.send(psion_name);
  s.platform.clock.pause(kBeforeData, timing::PauseKind::kLink);
  const auto data = std::span(file).first(orgcom::kFileBytes);
  link.send_paced(data.first(kScheduleBlockSize));
  link.pace();
  for (int j = 0; j < kTables; ++j)
    link.send_paced(data.subspan(kScheduleBlockSize + j * kRecordSize, kRecordSize));
  std::vector<std::uint8_t> tail(orgcom::kTrailingBlanks, ' ');
  tail.push_back(orgcom::kFileEnd);
  link.send_paced(tail);
  link.read_group(orgcom::kCommandLength, orgcom::kStoreWait,
                  "the PSION did not confirm the file " + psion_name);
  s.platform.clock.pause(kAfterFile, timing::PauseKind::kLink);
}

void transfer_to_pak(Session& s, OperationRecord& rec, const std::vector<std::string>& names) {
  set_colour(s, kBlackOnWhite);
  clear_screen(s);
  write_at(s, 1, 10, " TRANSFERRING FILES TO PSION LZ.......FILES TRANSFERRED AS BELOW ",
           kBlackOnGreen);
  write_at(s, 15, 10, " N.B.  THE FILES LISTED BELOW HAVE NOT BEEN TRANSFERRED ", kBlackOnGreen);
  set_colour(s, kBlackOnWhite);
  int not_sent_count = 1;
  std::vector<std::string> not_sent;
  std::string pak_full;
  make_recovery_current(s, Recovery::kPsionFile);
  orgcom::Link link = link_of(s);
  link.open();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const int k = static_cast<int>(i) + 1;
    const std::string& pc_name = names[i];
    const std::string psion_name = orgcom::psion_name_for(pc_name);
    const auto file = file_to_send(s, pc_name);
    if (!file) {
      show_not_sent(s, pc_name, not_sent_count);
      not_sent.push_back(pc_name);
      continue;
    }
    s.platform.clock.pause(kBeforeCommand, timing::PauseKind::kLink);
    link.send_command(orgcom::kSendToPak);
    const std::uint8_t answer =
        link.read_byte(orgcom::kGroupWait, "the PSION did not answer the send command");
    if (answer == orgcom::kListEnd) {
      show_not_sent(s, pc_name, not_sent_count);
      pak_full = pc_name;
      write_at(s, 20, 1, "Your PSION PAK appears to be FULL", kBlackOnGreen);
      set_colour(s, kBlackOnWhite);
      break;
    }
    set_colour(s, kBlackOnWhite);
    const int col = 1 + kColumnWidth * (k % kPerRow);
    write_at(s, kSentRow + k / kPerRow, col, within_row(pc_name + "   ", col), false);
    send_one_file(s, link, psion_name, *file);
    rec->pc_names.push_back(pc_name);
    rec->psion_names.push_back(psion_name);
  }
  if (!pak_full.empty()) rec->outcome = "done; the PAK was full at " + pak_full;
  if (!not_sent.empty()) {
    rec->outcome += "; not sent (no control data file):";
    for (const auto& name : not_sent) rec->outcome += " " + name;
  }
  rec.keep();
  if (not_sent_count == 1) write_at(s, 23, 10, " All files successfully transferred");
  show_register_note(s, kSendNoteRow, kNoteCol);
  press_any_key(s);
  switch_recovery_off(s);
}

// Reads up to the 0x01 that ends a name, or the 0x02 that ends the list.
// Returns false at the end of the list; `text` then holds what came first.
bool read_name(orgcom::Link& link, std::string& text, const std::string& what) {
  text.clear();
  for (;;) {
    const std::uint8_t b = link.read_byte(orgcom::kStreamWait, "the PSION stopped " + what);
    if (b == orgcom::kNameEnd) return true;
    if (b == orgcom::kListEnd) return false;
    if (text.size() == orgcom::kMaxNameText)
      throw SerialError("the PSION sent " + std::to_string(orgcom::kMaxNameText) +
                        " characters without the byte that ends a name or a list");
    text += static_cast<char>(b);
  }
}

// Where file i shows its progress. Past the last row the earlier names move
// up and the headings stay.
int progress_row(Session& s, int i, const std::vector<std::string>& shown) {
  if (i < kProgressRows) return kFirstProgressRow + i;
  for (int r = 0; r < kProgressRows - 1; ++r) {
    const int row = kFirstProgressRow + r;
    write_at(s, row, 1, std::string(79, ' '), kBlackOnWhite, false);
    const auto& name = shown[static_cast<std::size_t>(i - (kProgressRows - 1) + r)];
    write_at(s, row, 15, name, kBlackOnGreen, false);
  }
  const int last = kFirstProgressRow + kProgressRows - 1;
  write_at(s, last, 1, std::string(79, ' '), kBlackOnWhite, false);
  return last;
}

// The get stops at the 41 files the lists hold. Nothing has failed: the
// files received are on the disc, and the operator is told so in the free
// row between the headings rather than by the link failure message.
constexpr int kLimitRow = 6, kLimitColumn = 15;
constexpr std::string_view kGetLimitNotice =
    "The PAK holds more than 41 files: the first 41 have been received";
constexpr std::string_view kListLimitNotice =
    "The PAK holds more than 41 files: the first 41 are shown";
// The list's notice: on the row the empty PAK's notice uses.
constexpr int kListNoticeRow = 2;

// The free row between the list's heading and its names, for the files the
// get replaced.
constexpr int kBackupRow = 8, kBackupColumn = 15;

void show_backup_note(Session& s, const std::string& note) {
  auto& scr = s.screen();
  const ColourPair colour = scr.colour();
  const int cursor_row = scr.row(), cursor_col = scr.col();
  write_at(s, kBackupRow, 1, std::string(ScreenModel::kCols - 1, ' '), kBlackOnWhite, false);
  write_at(s, kBackupRow, kBackupColumn, within_row(note, kBackupColumn), kBlackOnGreen, false);
  set_colour(s, colour);
  scr.locate(cursor_row, cursor_col);
}

void receive_files(Session& s, OperationRecord& rec, orgcom::Link& link) {
  link.send_command(orgcom::kGetFromPak);
  std::vector<std::string> received;
  std::string name;
  int i = 0;
  int replaced = 0;
  while (read_name(link, name, "before the end of its list")) {
    if (received.size() == orgcom::kMaxFiles) {
      // The Psion is ready to send the 42nd file: the port is given back
      // rather than left to hear it.
      link.close();
      rec->outcome = "done; the first 41 files of more";
      rec.keep();
      write_at(s, kLimitRow, kLimitColumn, kGetLimitNotice, kBlackOnGreen, false);
      set_colour(s, kBlackOnWhite);
      show_register_note(s, kGetNoteRow, kNoteCol);
      return;
    }
    set_colour(s, kBlackOnWhite);
    const int row = progress_row(s, i, received);
    write_at(s, row, 1, ">>>", false);
    write_at(s, row, 40, "GETTING DATA", false);
    ControlData file;
    const auto block = link.read_group(kScheduleBlockSize, orgcom::kGroupWait,
                                       "the PSION stopped in the middle of the file " + name);
    std::copy(block.begin(), block.end(), file.schedule_block.begin());
    write_at(s, row, 4, ">>>", false);
    const auto records = link.read_group(kTables * kRecordSize, orgcom::kGroupWait,
                                         "the PSION stopped in the middle of the file " + name);
    for (int j = 0; j < kTables; ++j) {
      std::copy_n(records.begin() + j * kRecordSize, kRecordSize, file.records[j].begin());
      write_at(s, row, 2 * (j + 1) + 4, ">>", false);
    }
    // The whole file or nothing (the atomic save), and the name is listed
    // under "THE FOLLOWING FILES HAVE BEEN TRANSFERRED" only once the file is
    // on the disc: a full disc ends the get before its name is shown.
    const std::string pc_name = orgcom::pc_name_for(name, file.schedule_block);
    const auto bytes = control_data_file_bytes(file);
    // A PC file of that name is kept, not lost, before the get replaces it.
    if (const auto backup = keep_numbered_backup(s.platform.disc, pc_name, bytes)) {
      rec.add_note(backup_note(pc_name, *backup));
      ++replaced;
      show_backup_note(s, replaced == 1 ? backup_note(pc_name, *backup)
                                        : std::to_string(replaced) +
                                              " files replaced; the old ones kept as NAME.~N~");
    }
    s.platform.disc.write_file(pc_name, bytes);
    rec->pc_names.push_back(pc_name);
    rec->psion_names.push_back(name);
    write_at(s, row, 15, name, kBlackOnGreen, false);
    set_colour(s, kBlackOnWhite);
    received.push_back(name);
    // Done: the row keeps only the name, the last file's as the others'.
    write_at(s, row, 1, std::string(kMarksWidth, ' '), false);
    write_at(s, row, 40, std::string(kGettingWidth, ' '), false);
    s.platform.clock.pause(kBeforeNextFile, timing::PauseKind::kLink);
    link.send_command(orgcom::kLinkCheck);
    ++i;
  }
  if (i == 0) rec->outcome = "done; no files on the PAK";
  rec.keep();
  if (i == 0) write_at(s, 22, 20, within_row(name, 20));
  show_register_note(s, kGetNoteRow, kNoteCol);
}

void receive_list(Session& s, OperationRecord& rec, orgcom::Link& link) {
  link.send_command(orgcom::kListPak);
  std::string name;
  int i = 0;
  while (read_name(link, name, "in the middle of its list")) {
    if (i == static_cast<int>(orgcom::kMaxFiles)) {
      write_at(s, kListNoticeRow, 1, kListLimitNotice, kBlackOnGreen, false);
      set_colour(s, kBlackOnWhite);
      break;
    }
    const int col = 1 + kColumnWidth * (i % kPerRow);
    write_at(s, 4 + i / kPerRow, col, name + "   ", false);
    rec->psion_names.push_back(name);
    ++i;
  }
  link.close();
  rec.keep();
  show_register_note(s, kListNoteRow, kNoteCol);
  if (i == 0) {
    write_at(s, 2, 1, "THERE ARE NO DATA FILES ON THIS PAK  ", kBlackOnGreen);
    set_colour(s, kBlackOnWhite);
  }
}

// A fault that ends the operation: recorded, then shown with the note
// under it.
void fault_ends(Session& s, OperationRecord& rec, const Fault& fault) {
  const bool link = dynamic_cast<const SerialError*>(&fault) != nullptr;
  rec->outcome = std::string(link ? "break: " : "fault: ") + fault.what();
  rec.keep();
  psion_fault_message(s, fault);
}

}  // namespace

void send_files_to_pak(Session& s) {
  OperationRecord rec(s, LinkOperation::kPsionSend);
  rec.run([&] {
    std::vector<std::string> names;
    try {
      clear_screen(s);
      orgcom::Link link = link_of(s);
      const PsionConfiguration config = psion_configuration_query(s, link);
      rec->pak = config.pak_text;
      save_tone(s);
      if (config.pak_text == "B:" && config.reply.pak_b_size == 0) {
        rec->outcome = "refused: no PAK in slot B";
        rec.keep();
        write_at(s, 14, 10, " YOU CAN'T SEND FILES TO A PACK THAT DOES NOT EXIST");
        show_register_note(s, kSendNoteRow, kNoteCol);
        press_any_key(s);
        return;
      }
      names = typed_names(s, config.pak_text.substr(0, 1));
    } catch (const Fault& fault) {
      fault_ends(s, rec, fault);
      return;
    }
    if (names.empty()) {
      rec->outcome = "done; no file named";
      set_colour(s, kBlackOnWhite);
      return;
    }
    // From here a fault is the Psion file recovery's.
    transfer_to_pak(s, rec, names);
  });
}

void get_files_from_pak(Session& s) {
  OperationRecord rec(s, LinkOperation::kPsionGet);
  rec.run([&] {
    switch_recovery_off(s);
    try {
      clear_screen(s);
      orgcom::Link link = link_of(s);
      const PsionConfiguration config = psion_configuration_query(s, link);
      rec->pak = config.pak_text;
      for (const auto& t : kGetHeadings) {
        std::string text(t.text);
        if (t.row == 2) text += config.pak_text;
        write_at(s, t.row, t.col, text, t.colour, t.line_end);
      }
      set_colour(s, kBlackOnWhite);
      receive_files(s, rec, link);
    } catch (const Fault& fault) {
      fault_ends(s, rec, fault);
      return;
    }
    press_any_key(s);
  });
}

void list_files_on_pak(Session& s) {
  OperationRecord rec(s, LinkOperation::kPsionList);
  rec.run([&] {
    try {
      clear_screen(s);
      orgcom::Link link = link_of(s);
      const PsionConfiguration config = psion_configuration_query(s, link);
      rec->pak = config.pak_text;
      write_at(
          s, 1, 1,
          " These are the CONTROL DATA FILES on PSION LZ datapak slot:-     " + config.pak_text,
          kBlackOnGreen);
      set_colour(s, kBlackOnWhite);
      receive_list(s, rec, link);
    } catch (const Fault& fault) {
      fault_ends(s, rec, fault);
      return;
    }
    press_any_key(s);
  });
}

}  // namespace lampcom
