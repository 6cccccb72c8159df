#pragma once
// One run of the program: the control data set, the state the subsystems
// share and the platform they draw on. Everything lives here, so every test
// builds a fresh session.

#include <array>
#include <string>
#include <vector>

#include "model/control_data.h"
#include "platform/devices.h"
#include "platform/line_printer.h"
#include "platform/presenting.h"
#include "platform/screen_model.h"

namespace lampcom {

struct Platform {
  ScreenModel& screen;
  Display& display;
  Keyboard& keyboard;
  Clock& clock;
  Speaker& speaker;
  PrinterDevice& printer;
  SerialPort& serial;
  CommandRunner& commands;
  Disc& disc;
};

// Where a fault sends the program. At most one is current.
enum class Recovery {
  kNone,
  kSerialLink,
  kDiscFault,
  kStartDate,
  kScheduleFileName,
  kScheduleName,
  kScheduleRead,
  kOldFile,
  kNextFile,
  kSwitchTableFile,
  kNewFileName,
  kUnexpectedError,
  kPsionFile,
};

struct SharedState {
  std::string data_file_name;
  std::string entered_file_name;
  std::string working_date_text;
  std::string todays_date_text;
  std::string working_time_text;
  int help_switch = 0;
  int clock_display_flag = 0;
  int directory_page_flag = 1;
  int complete_build_flag = 0;
  int no_data_flag = 0;
  int date_entry_exit_flag = 0;
};

// The directory listing and the file pattern list; entries count from 1.
struct DirectoryState {
  std::array<std::string, 37> lines;     // 1..36
  std::array<std::string, 31> patterns;  // 1..30
  bool page_keys_enabled = false;
};

// What the date and time entries and the insertion method keep between uses.
struct EditorState {
  int working_day = 1;
  int working_month = 1;
  int working_year = 91;
  int month_length = 31;
  int held_hour = 0;  // 0 until the first time entry: it then reads the clock
  int held_minute = 0;
  std::array<int, 7> week_profile{};  // Monday .. Sunday
  bool profile_method = false;        // false: single switch table option
  bool finish_request = false;        // BST/GMT routine: F given, or no dates
  int bst_weekday = 0;
  int gmt_weekday = 0;
};

struct ViewState {
  std::string hard_copy_flag;  // "P" or empty
  // A printed report is in progress: the views inside print all data add
  // their lines to it instead of ending reports of their own.
  bool report_open = false;
};

// The unit link: the key pressed at the hard copy prompt of the clock read.
// "P" or "p" prints the clock and check reports; it lasts until the end of
// the check (or of the clock read alone), and a break in the link leaves it.
struct UnitState {
  std::string report_print_choice;
};

struct BlendState {
  std::string schedule_file_name;
  std::string switch_table_file_name;
  std::string start_date_extension;
  bool schedule_only_mode = false;
  // The old files of an update are the file pattern list entries 1..count;
  // index is the one in hand, so a fault can go on with the next.
  int old_file_count = 0;
  int old_file_index = 0;
  std::string typed_names_line;
};

// Where the help texts, the viewer T and the two print scripts are looked for
// when the working directory has none: absolute directories, in order (the
// installed ones, the build tree). Empty in tests unless a test sets them.
struct HelpPaths {
  std::vector<std::string> text_dirs;     // HELP.MEN, HELPn.TXT
  std::vector<std::string> program_dirs;  // T, PRINHELP.BAT, PRINREAD.BAT
};

class Session {
  // The devices as given, each behind a wrapper that presents the screen
  // before it waits; `platform` below names the wrappers.
  struct Presenting {
    explicit Presenting(const Platform& p);
    PresentingKeyboard keyboard;
    PresentingClock clock;
    PresentingSpeaker speaker;
    PresentingPrinter printer;
    PresentingSerialPort serial;
    PresentingCommandRunner commands;
  } presenting_;

 public:
  explicit Session(Platform platform);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Platform platform;
  LinePrinter printer;

  ControlData data;
  SharedState state;
  DirectoryState directory;
  EditorState editor;
  ViewState view;
  BlendState blend;
  UnitState unit;
  HelpPaths help_paths;

  // The key the key wait returned last: one character, or two for an
  // extended key; empty when none.
  std::string current_key;
  Recovery recovery = Recovery::kNone;

  // Days added to the machine's date: set when its clock reads a year ending
  // in 80, so the program works in 1991 without touching the machine's clock.
  int clock_offset_days = 0;

  ScreenModel& screen() { return platform.screen; }
  // Today's date and time as the program sees them (with the offset).
  DateTime now();
};

}  // namespace lampcom
