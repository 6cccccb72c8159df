#pragma once
// One run of the program: the control data set, the state the subsystems
// share and the platform they draw on. Everything lives here (the state of
// the layers above through layer_state), so every test builds a fresh
// session.

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "model/control_data.h"
#include "model/link_record.h"
#include "platform/devices.h"
#include "printer/line_printer.h"
#include "terminal/presenting.h"
#include "terminal/screen_model.h"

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
  HelpPaths help_paths;

  // The key the key wait returned last: one character, or two for an
  // extended key; empty when none.
  std::string current_key;
  Recovery recovery = Recovery::kNone;

  // Days added to the machine's date: set when its clock reads a year ending
  // in 80, so the program works in 1991 without touching the machine's clock.
  int clock_offset_days = 0;

  // The state a layer above keeps between uses (the listing's, the editors',
  // the views', ...) is defined in that layer and kept here, one of each
  // kind, made on first use: it lasts as long as the session, and every
  // session starts without it.
  template <class LayerState>
  LayerState& layer_state() {
    for (const auto& slot : layer_states_)
      if (*slot.type == typeid(LayerState)) return *static_cast<LayerState*>(slot.state.get());
    layer_states_.push_back({&typeid(LayerState), std::make_shared<LayerState>()});
    return *static_cast<LayerState*>(layer_states_.back().state.get());
  }
  // Making the state on first use does not change what the session holds.
  template <class LayerState>
  const LayerState& layer_state() const {
    return const_cast<Session*>(this)->layer_state<LayerState>();
  }

  // Where the link operations keep their records; none in tests that do not
  // look at them. When a record could not go into the register, the note
  // says so until the screen that shows the result draws it.
  LinkRegister* link_register = nullptr;
  std::string register_note;

  ScreenModel& screen() { return platform.screen; }
  // Bytes written to and read from the serial port since the start.
  std::uint64_t serial_bytes_moved() const { return presenting_.serial.bytes_moved(); }
  // Runs `f` once, before the next byte goes to the serial port.
  void before_next_serial_write(std::function<void()> f) {
    presenting_.serial.before_next_write(std::move(f));
  }
  // Today's date and time as the program sees them (with the offset).
  DateTime now();

 private:
  struct LayerStateSlot {
    const std::type_info* type;
    std::shared_ptr<void> state;  // deletes the state as its own type
  };
  std::vector<LayerStateSlot> layer_states_;
};

}  // namespace lampcom
