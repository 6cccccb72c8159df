#pragma once
// Fakes of the speaker, the printer, the serial port, the command runner and
// the unit register:
// each records what the program did and can be told to fail.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/link_record.h"
#include "platform/devices.h"
#include "platform/errors.h"

namespace lampcom::testing {

class FakeSpeaker : public Speaker {
 public:
  void play(std::span<const timing::Note> notes, timing::PauseKind kind) override {
    tones.emplace_back(notes.begin(), notes.end());
    kinds.push_back(kind);
    if (on_play) on_play(tones.back());
  }
  std::vector<std::vector<timing::Note>> tones;
  std::vector<timing::PauseKind> kinds;  // of each tone, as a pause
  // Called on the program's thread as each tone sounds: what the terminal
  // shows and what is on the disc at that moment.
  std::function<void(const std::vector<timing::Note>&)> on_play;
};

class FakePrinter : public PrinterDevice {
 public:
  void write_line(std::string_view line) override {
    if (fail) throw PrinterError(reason);
    if (on_line) on_line(line);
    lines.emplace_back(line);
  }
  void end_report() override {
    if (fail || refuse_reports) throw PrinterError(reason);
    reports.push_back(lines.size());
  }
  std::vector<std::string> lines;
  std::vector<std::size_t> reports;  // line count at the end of each report
  // Fails at every line, as a printer that cannot be reached.
  bool fail = false;
  // Takes every line and refuses the report at its end, as lp refuses a job.
  bool refuse_reports = false;
  std::string reason = "the printer cannot be reached";
  // Called on the program's thread as each line goes out.
  std::function<void(std::string_view)> on_line;
};

// Records what the program sends; replies come from `incoming` or from a
// scripted peer that answers each write (a simulated unit).
class FakeSerialPort : public SerialPort {
 public:
  void open() override {
    if (fail_open) throw SerialError(open_error);
    ++opens;
    open_marks.push_back(written.size());
    if (discard_stale_input) incoming.clear();
    is_open = true;
  }
  void close() override {
    if (is_open) ++closes;
    is_open = false;
  }
  void write(std::span<const std::uint8_t> bytes) override {
    if (!is_open) throw SerialError("COM1 is not open");
    if (fail_writes_after && written.size() + bytes.size() > *fail_writes_after) {
      written.insert(written.end(), bytes.begin(),
                     bytes.begin() + (*fail_writes_after - written.size()));
      throw SerialError("/dev/ttyUSB0: the device has gone away (Input/output error)");
    }
    written.insert(written.end(), bytes.begin(), bytes.end());
    if (peer) {
      const auto reply = peer(bytes);
      incoming.insert(incoming.end(), reply.begin(), reply.end());
    }
  }
  std::vector<std::uint8_t> read_exact(std::size_t count,
                                       std::chrono::milliseconds timeout) override {
    if (!is_open) throw SerialError("COM1 is not open");
    timeouts.push_back(timeout);
    if (incoming.empty() && no_reply_device) throw NoReplyError(*no_reply_device, timeout);
    if (incoming.size() < count) {
      incoming.clear();
      throw SerialError("the link stopped answering");
    }
    std::vector<std::uint8_t> out(incoming.begin(), incoming.begin() + count);
    incoming.erase(incoming.begin(), incoming.begin() + count);
    return out;
  }
  std::size_t bytes_waiting() override { return incoming.size(); }
  void drain() override {
    if (!is_open) throw SerialError("COM1 is not open");
    drained_at.push_back(written.size());
  }
  std::vector<std::string> ports_on_this_machine() override { return ports; }

  // What the machine is said to have.
  std::vector<std::string> ports;
  bool fail_open = false;
  // As the real port: bytes that came before an open are dropped by it. Off
  // by default, so replies can be queued in `incoming` before the open.
  bool discard_stale_input = false;
  std::string open_error = "COM1 cannot be opened";
  // The device goes away once this many bytes have been written.
  std::optional<std::size_t> fail_writes_after;
  // As the real port: a read that finds not a byte says so, naming this
  // device. Without it, every read that comes short is a plain SerialError.
  std::optional<std::string> no_reply_device;
  std::function<std::vector<std::uint8_t>(std::span<const std::uint8_t>)> peer;

  bool is_open = false;
  int opens = 0;
  int closes = 0;
  std::vector<std::size_t> open_marks;  // bytes written before each open
  std::vector<std::size_t> drained_at;  // bytes written at each drain
  std::vector<std::chrono::milliseconds> timeouts;
  std::vector<std::uint8_t> written;
  std::deque<std::uint8_t> incoming;
};

class FakeCommandRunner : public CommandRunner {
 public:
  struct Call {
    std::string program;
    std::vector<std::string> args;
  };
  int run(const std::string& program, const std::vector<std::string>& args) override {
    calls.push_back({program, args});
    if (on_run) on_run(calls.back());
    if (fail) throw CommandError("cannot start " + program);
    return 0;
  }
  std::vector<Call> calls;
  std::function<void(const Call&)> on_run;
  bool fail = false;
};

// Keeps every record in memory; with `refuse` set it answers that reason,
// as the register does when it cannot take a record.
class FakeLinkRegister : public LinkRegister {
 public:
  std::optional<std::string> keep(LinkRecord& record) override {
    if (on_keep) on_keep(record);
    if (!refuse.empty()) return refuse;
    records.push_back(record);
    return std::nullopt;
  }
  // Each intent as it stood when the operation's first byte was about to go.
  std::optional<std::string> begin(LinkRecord& record) override {
    if (record.id.empty()) record.id = "intent" + std::to_string(begun.size());
    begun.push_back(record);
    begun_at_bytes.push_back(bytes_written ? bytes_written() : 0);
    if (!refuse.empty()) return refuse;
    return std::nullopt;
  }
  std::vector<LinkRecord> records;
  std::vector<LinkRecord> begun;
  std::vector<std::size_t> begun_at_bytes;
  std::function<std::size_t()> bytes_written;
  std::string refuse;
  std::function<void(const LinkRecord&)> on_keep;
};

}  // namespace lampcom::testing
