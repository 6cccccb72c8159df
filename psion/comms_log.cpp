#include "psion/comms_log.h"

#include <algorithm>
#include <array>
#include <vector>

#include "data/data_files.h"
#include "data/directory_listing.h"
#include "data/directory_state.h"
#include "files/relative_names.h"
#include "model/dos_names.h"
#include "platform/errors.h"
#include "psion/orgcom_link.h"
#include "psion/psion_link.h"
#include "shell/help_files.h"
#include "shell/link_records.h"
#include "shell/shell.h"
#include "text/dos_text.h"
#include "views/report.h"

namespace lampcom {
namespace {

constexpr std::array<ScreenText, 9> kFetchIntro = {{
    {10, 10, "The PSION COMMS LOG will be named automatically as P d mm hhmm.LOG ", kBlackOnGreen},
    {11, 10, "Where d mm   is the DATE taken from the IBM PC                     ", kBlackOnGreen},
    {12, 10, "Where hh mm   is the TIME taken from the IBM PC                    ", kBlackOnGreen},
    {13, 10, "The TIME hh mm is included to allow for more than one LOG FILE     ", kBlackOnGreen},
    {14, 10, "on any one day (which will happen for multiple users)              ", kBlackOnGreen},
    {15, 10, "e.g.:-  P1011030.LOG , 1st JANUARY , 1030 a.m.                     ", kBlackOnGreen},
    {16, 10, "e.g.:-  P6151523.LOG , 15th June   , 1523    ( 03.23 p.m. )        ", kBlackOnGreen},
    {18, 10, "The PSION should be set via options 'C-omms'--> 'L-ink to ibm pc'  ", kBlackOnGreen},
    {20, 10, "The control of the transmission is via the PC KEYBOARD             ", kBlackOnGreen},
}};

constexpr std::array<ScreenText, 2> kHaltNotice = {{
    {15, 10, " The transmission can be halted by pressing ON/CLEAR on the PSION   ", kBlackOnGreen},
    {16, 10, " and any key on the IBM PC                                          ", kBlackOnGreen},
}};

constexpr std::string_view kEndOfLog = "ENDOFPLOG";
constexpr std::uint8_t kCarriageReturn = 0x0D, kLineFeed = 0x0A;
// A comms log is a few pages of text, and an LZ64 has 64 K bytes of memory in
// all: a stream that goes on past this is not a log, and the fetch stops
// there (at 4800 bit/s after 2 minutes 17 s).
constexpr std::size_t kMaxLogBytes = 64 * 1024;
// While no byte is waiting the keyboard is looked at this long, and a key
// ends the fetch.
constexpr std::chrono::milliseconds kKeyLook{10};
// The bytes taken from the port in one go while the log flows.
constexpr std::size_t kBatch = 512;

// The log viewer: LOG files five to a line, 16 lines shown.
constexpr int kNamesPerLine = 5;
constexpr std::size_t kKeptLines = 36;
constexpr int kShownLines = 16;
constexpr std::string_view kEntryGap = "    ";
// A LOG file printed is read up to this size.
constexpr std::size_t kMaxPrintedBytes = 4 * 1024 * 1024;

void show_log_byte(Session& s, std::uint8_t b) {
  auto& scr = s.screen();
  if (b == kCarriageReturn)
    scr.new_line();
  else if (b != kLineFeed)
    scr.print(std::string(1, static_cast<char>(b)));
}

// The closing messages stand on rows 19 and 20 and the key prompt on row
// 24: the log's last lines move up above them instead of being written over.
constexpr int kLastLogRowAtEnd = 16;

void make_room_below_log(Session& s) {
  auto& scr = s.screen();
  int last = 0;
  for (int r = ScreenModel::kScrollRows; r >= 1 && last == 0; --r)
    if (scr.text(r).find_first_not_of(' ') != std::string::npos) last = r;
  set_colour(s, kBlackOnWhite);
  for (; last > kLastLogRowAtEnd; --last) {
    scr.locate(ScreenModel::kScrollRows, 1);
    scr.new_line();
  }
}

struct Received {
  std::vector<std::uint8_t> bytes;  // as they go into the LOG file
  int lines = 0;
  bool overflow = false;
};

// Byte by byte as they come: each one shown and kept, a line feed after
// each carriage return. ENDOFPLOG ends the log; so does a key while no byte
// is waiting. A key while bytes are coming is read and ignored: the keyboard
// is looked at after each batch of the bytes that were waiting.
Received receive_log(Session& s, orgcom::Link& link) {
  Received r;
  std::string line_tail;  // the end of the line text, enough to find ENDOFPLOG
  for (;;) {
    const std::size_t waiting = link.bytes_waiting();
    if (waiting == 0) {
      if (!poll_key(s, kKeyLook).empty()) return r;
      continue;
    }
    const auto batch =
        link.read_group(std::min(waiting, kBatch), orgcom::kGroupWait, "the PSION's log stopped");
    for (std::uint8_t b : batch) {
      line_tail += static_cast<char>(b);
      if (line_tail.size() > kEndOfLog.size()) line_tail.erase(0, 1);
      r.bytes.push_back(b);
      show_log_byte(s, b);
      if (line_tail == kEndOfLog) return r;
      if (b == kCarriageReturn) {
        r.bytes.push_back(kLineFeed);
        line_tail.clear();
        ++r.lines;
      }
      if (r.bytes.size() >= kMaxLogBytes) {
        r.overflow = true;
        return r;
      }
    }
    poll_key(s, std::chrono::milliseconds(0));
  }
}

std::vector<std::string> log_file_entries(Session& s) {
  std::vector<std::string> entries;
  for (const auto& name : s.platform.disc.list_names()) {
    if (!is_dos_name(name)) continue;
    const std::string entry = directory_entry(name);
    if (entry.substr(8) == ".LOG") entries.push_back(entry);
  }
  std::sort(entries.begin(), entries.end());
  entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
  return entries;
}

void print_log_file(Session& s, const std::string& name) {
  const auto bytes = s.platform.disc.read_file(name, kMaxPrintedBytes);
  if (!bytes) {
    disc_fault_message(s);
    return;
  }
  printed_report(s, [&] {
    for (const auto& line : dos_text_lines(*bytes)) s.printer.print_line(line);
  });
}

bool plain_name(const std::string& name) {
  return name.find('\0') == std::string::npos && stays_below_working_directory(name);
}

// The rows that say where a log went when its own name could not take it.
constexpr int kNotSavedRow = 19, kNotSavedColumn = 25;
constexpr int kReasonRow = 21, kKeptRow = 22, kMessageColumn = 10;
constexpr std::string_view kOtherNamePrompt =
    " GIVE ANOTHER NAME FOR THE LOG FILE, or RETURN to lose it";

constexpr int kPathRow = 23;

void show_kept(Session& s, const std::string& where) {
  write_at(s, kKeptRow, kMessageColumn, within_row(" It has been kept as " + where, kMessageColumn),
           kBlackOnGreen);
}

// A path in the temporary directory can be long: on a row of its own, and
// when even that is too short, its end (the folder and the name) is shown.
void show_kept_aside(Session& s, const std::string& path) {
  write_at(s, kKeptRow, kMessageColumn, " It has been kept in the temporary directory as",
           kBlackOnGreen);
  const std::size_t room = ScreenModel::kCols - 1;
  write_at(s, kPathRow, 1, path.size() > room ? path.substr(path.size() - room) : path,
           kBlackOnGreen, false);
}

// The log on the disc under its name, and "saved" said only once it is
// there. A disc that will not take it (full, read-only) leaves no empty LOG
// file that looks like a saved one: the log goes to the temporary
// directory, its path shown; when that fails too, it stays in memory while
// the operator names other files for it (a name the disc takes, or RETURN
// to let it go).
void keep_log(Session& s, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::string reason;
  try {
    s.platform.disc.write_file(name, bytes);
    write_at(s, 19, 25, "   The LOG FILE has been saved as .... " + name, kBlackOnGreen);
    return;
  } catch (const DiscError& e) {
    reason = e.what();
  }
  try {
    // The file made empty before the log came is not the log.
    if (s.platform.disc.exists(name)) s.platform.disc.remove_file(name);
  } catch (const DiscError&) {
  }
  write_at(s, kNotSavedRow, kNotSavedColumn, "   The LOG FILE could not be saved as " + name,
           kBlackOnGreen);
  write_at(s, kReasonRow, kMessageColumn, within_row(" " + reason, kMessageColumn), kBlackOnGreen);
  try {
    show_kept_aside(s, s.platform.disc.write_aside(name, bytes));
    return;
  } catch (const DiscError& e) {
    write_at(s, kKeptRow, kMessageColumn, within_row(" " + std::string(e.what()), kMessageColumn),
             kBlackOnGreen);
  }
  for (;;) {
    write_at(s, 23, 1, within_row(std::string(kOtherNamePrompt), 1), kBlackOnGreen, false);
    set_colour(s, kBlackOnWhite);
    const std::string other = read_file_name(s);
    clear_rows(s, 23);
    if (other.empty()) {
      write_at(s, kKeptRow, kMessageColumn,
               within_row(" The LOG FILE has not been kept", kMessageColumn), kBlackOnGreen);
      return;
    }
    try {
      if (!plain_name(other)) throw DiscError(other + " is not a name in this directory");
      s.platform.disc.write_file(other, bytes);
      show_kept(s, other);
      return;
    } catch (const DiscError& e) {
      write_at(s, kKeptRow, kMessageColumn, within_row(" " + std::string(e.what()), kMessageColumn),
               kBlackOnGreen);
    }
  }
}

// Where the note of a record not kept goes: the rows the log leaves free
// above the closing messages.
constexpr int kNoteRow = 18, kNoteCol = 10;

void fetch_comms_log(Session& s, OperationRecord& rec) {
  clear_screen(s);
  draw_texts(s, kFetchIntro);
  press_any_key(s);
  set_colour(s, kBlackOnWhite);
  clear_screen(s);
  draw_texts(s, kHaltNotice);
  const std::string name = orgcom::log_file_name(s.now());
  rec->pc_names.push_back(name);
  rec->psion_names.emplace_back();
  write_at(s, 18, 10, "The logfile will be stored as  " + name, kBlackOnGreen);
  press_any_key(s);
  orgcom::Link link(s.platform.serial, s.platform.clock);
  try {
    // An earlier log of the same minute is never emptied.
    if (s.platform.disc.exists(name)) {
      rec->outcome = "refused: " + name + " exists already";
      rec.keep();
      write_at(s, 20, 10, name + " exists already: fetch again in a minute", kBlackOnGreen);
      set_colour(s, kBlackOnWhite);
      press_any_key(s);
      return;
    }
    s.platform.disc.write_file(name, {});
    link.open();
    link.send_command(orgcom::kSendLog);
    const auto answer = link.read_group(orgcom::kCommandLength, orgcom::kGroupWait,
                                        "the PSION has not answered the request for its log");
    if (answer != std::vector<std::uint8_t>(orgcom::kCommandLength, orgcom::kLinkCheck)) {
      link.close();
      rec->outcome = "refused: the PSION did not answer the request for its log";
      return;
    }
    set_colour(s, kBlackOnWhite);
    clear_screen(s);
    Received log = receive_log(s, link);
    make_room_below_log(s);
    const bool nothing_to_send = log.lines == 1;
    const std::size_t received = log.bytes.size();
    log.bytes.push_back(kDosEndOfFile);
    link.close();
    if (nothing_to_send) {
      write_at(s, 19, 25, "  NO LOG FILE TO TRANSFER             ", kBlackOnGreen);
      s.platform.disc.remove_file(name);
    } else {
      keep_log(s, name, log.bytes);
    }
    if (log.overflow)
      write_at(
          s, 20, 10,
          " The PSION did not end its log: stopped after " + std::to_string(received) + " bytes",
          kBlackOnGreen);
    if (nothing_to_send) rec->outcome = "done; no log to transfer";
    if (log.overflow) rec->outcome = "done; stopped after " + std::to_string(received) + " bytes";
    rec.keep();
    show_register_note(s, kNoteRow, kNoteCol);
  } catch (const Fault& fault) {
    link.close();
    const bool broke = dynamic_cast<const SerialError*>(&fault) != nullptr;
    rec->outcome = std::string(broke ? "break: " : "fault: ") + fault.what();
    rec.keep();
    psion_fault_message(s, fault);
    return;
  }
  // The key prompt stands in the message's green.
  warning_tone(s);
  press_any_key(s);
}

}  // namespace

void fetch_comms_log(Session& s) {
  OperationRecord rec(s, LinkOperation::kPsionLog);
  rec.run([&] { fetch_comms_log(s, rec); });
}

void log_viewer(Session& s) {
  clear_screen(s);
  write_at(s, 5, 10, " sorting your files into date and alphabetical order ", kBlackOnGreen);
  set_colour(s, kBlackOnWhite);
  clear_directory_lines(s);
  std::size_t line = 1;
  int on_line = 0;
  for (const auto& entry : log_file_entries(s)) {
    if (line > kKeptLines) break;
    auto& text = directory_state(s).lines[line];
    text += entry;
    if (++on_line < kNamesPerLine) {
      text += kEntryGap;
    } else {
      on_line = 0;
      ++line;
    }
  }
  write_at(s, 1, 15, "       These are the LOG FILES  on YOUR disc        ");
  for (int i = 1; i <= kShownLines; ++i)
    write_at(s, 1 + i, 1, directory_state(s).lines[static_cast<std::size_t>(i)]);
  write_at(s, 22, 12, "GIVE THE NAME OF THE LOG FILE (WITH extension)  ", kBlackOnGreen);
  write_at(s, 23, 12, " that you are going to Load                     ", kBlackOnGreen, false);
  const std::string name = read_file_name(s);
  clear_rows(s, 17);
  if (name.empty()) return;
  s.state.entered_file_name.clear();
  write_at(s, 22, 12, within_row("   Press V or P  to View or Print the file " + name, 12),
           kBlackOnGreen);
  write_at(s, 24, 12, "         PRESS  ANY OTHER KEY TO EXIT THIS MENU        ", kBlackOnGreen,
           false);
  set_colour(s, kBlackOnWhite);
  const std::string key = key_wait(s);
  const bool view = key == "V" || key == "v";
  const bool print = key == "P" || key == "p";
  if (!view && !print) return;
  // The question is answered: what follows (a printer fault and its key
  // prompt) must not run into it on row 24.
  clear_rows(s, 17);
  // The name is the viewer's one argument, never a command line, and like
  // every typed name it stays in the working directory.
  if (!plain_name(name)) {
    file_name_message(s);
    return;
  }
  if (view) {
    try {
      s.platform.commands.run(find_help_program(s, "T"), {name});
    } catch (const CommandError& e) {
      clear_rows(s, 17);
      write_at(s, 20, 1, within_row(std::string(" ") + e.what(), 1), kBlackOnGreen);
      set_colour(s, kBlackOnWhite);
      press_any_key(s);
    }
  } else {
    print_log_file(s, name);
  }
}

}  // namespace lampcom
