#pragma once
// What the program needs of the PC's devices. The core sees only these
// interfaces; the real backends live beside them in platform/, fakes in tests/.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors.h"
#include "platform/timing.h"

namespace lampcom {

// The terminal as the operator sees it. The program draws into the screen
// model at will; present() brings the terminal up to date with the model.
// Every wait (a key, a pause, a tone, the serial line, a printer job, a
// program run) presents first, so what the terminal shows while the program
// waits is what it drew before.
class Display {
 public:
  virtual ~Display() = default;
  virtual void present() = 0;
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Waits for one key for at most `timeout` (for ever when it is empty). The
  // key comes as the PC gives it: one character, or a 0 byte and a scan code.
  // An empty string means the time ran out.
  virtual std::string read_key(std::optional<std::chrono::milliseconds> timeout) = 0;
};

struct DateTime {
  int year = 1991;  // four digits
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  // The same moment in milliseconds since 1970 (UTC), read with the local
  // time, so a record's two times never disagree; 0 when not known.
  std::int64_t utc_ms = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // The machine's date and time (local time). Never set by the program.
  virtual DateTime now() = 0;
  // A real delay of exactly this length: the pace of bytes on the wire, the
  // step of a look for bytes or keys. Fakes take no time.
  virtual void sleep(std::chrono::milliseconds duration) = 0;
  // One of the program's fixed pauses: a message held for the operator to
  // read, a tone and its silence, the wait a peer needs before the next step.
  // As long as a sleep, except that tests may shorten each kind in the real
  // program (SystemClock); fakes take no time.
  virtual void pause(std::chrono::milliseconds duration, timing::PauseKind kind) = 0;
};

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Plays the notes one after another and returns when they have sounded;
  // without a sound card they are a pause of `kind`.
  virtual void play(std::span<const timing::Note> notes, timing::PauseKind kind) = 0;
};

// The printer as a device that takes finished lines. The line rule (80
// columns) is applied before the lines get here.
class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  // One printed line of code page 437 bytes, without its line end.
  virtual void write_line(std::string_view line) = 0;
  // The report is complete (a view, an extraction, a log): backends that
  // collect lines send them now. Throws PrinterError when it cannot print.
  virtual void end_report() = 0;
};

// COM1. Every failure is a SerialError whose text names the device and the
// reason ("/dev/ttyS0: No such file or directory"), fit to show the operator.
class SerialPort {
 public:
  virtual ~SerialPort() = default;
  // Opens COM1 at 4800 bit/s, 8 data bits, no parity, 1 stop bit, raw, for
  // this program alone; closes it first when it is still open. Bytes that
  // arrived before the open are discarded.
  virtual void open() = 0;
  // Puts the device back as it was found. Never throws; a closed port stays
  // closed.
  virtual void close() = 0;
  // Hands every byte to the device, or throws SerialError when it stops
  // taking them.
  virtual void write(std::span<const std::uint8_t> bytes) = 0;
  // Reads exactly `count` bytes or throws SerialError when the deadline passes.
  virtual std::vector<std::uint8_t> read_exact(std::size_t count,
                                               std::chrono::milliseconds timeout) = 0;
  virtual std::size_t bytes_waiting() = 0;
  // Returns when every byte written has left the port; throws SerialError
  // when it cannot.
  virtual void drain() {}
  // The serial devices this machine has (/dev/ttyUSB0, ...), for the
  // operator whose unit answers on none of them.
  virtual std::vector<std::string> ports_on_this_machine() { return {}; }
};

class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  // Runs a program with its arguments (never through a shell) and waits for
  // it to end, handing it the terminal meanwhile. Returns its exit status;
  // throws CommandError when it cannot be started.
  virtual int run(const std::string& program, const std::vector<std::string>& args) = 0;
};

// Files of the working directory. Names are passed as the program holds them;
// the backend maps them onto the host's file system.
class Disc {
 public:
  virtual ~Disc() = default;
  // The whole file, or nothing when it cannot be opened or read. At most
  // `max_bytes` bytes are read.
  virtual std::optional<std::vector<std::uint8_t>> read_file(const std::string& name,
                                                             std::size_t max_bytes) = 0;
  // Replaces the file with exactly these bytes, or leaves it as it was and
  // throws DiscError.
  virtual void write_file(const std::string& name, std::span<const std::uint8_t> bytes) = 0;
  // Keeps bytes that could not be written to the working directory (a full
  // disc) under that name in a place of their own outside it, and returns
  // the host path the operator can find them at; throws DiscError when that
  // fails too.
  virtual std::string write_aside(const std::string& name, std::span<const std::uint8_t> bytes) {
    (void)bytes;
    throw DiscError("there is no other place to keep " + name);
  }
  // Removes that one file; throws DiscError when it cannot.
  virtual void remove_file(const std::string& name) = 0;
  // The names of the regular files in the working directory, as on disc.
  virtual std::vector<std::string> list_names() = 0;
  virtual bool exists(const std::string& name) = 0;
};

}  // namespace lampcom
