#pragma once
// Fakes of the speaker, the printer, the serial port and the command runner:
// each records what the program did and can be told to fail.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/devices.h"
#include "platform/errors.h"

namespace lampcom::testing {

class FakeSpeaker : public Speaker {
 public:
  void play(std::span<const timing::Note> notes) override {
    tones.emplace_back(notes.begin(), notes.end());
  }
  std::vector<std::vector<timing::Note>> tones;
};

class FakePrinter : public PrinterDevice {
 public:
  void write_line(std::string_view line) override {
    if (fail) throw PrinterError("the printer cannot be reached");
    lines.emplace_back(line);
  }
  void end_report() override {
    if (fail) throw PrinterError("the printer cannot be reached");
    reports.push_back(lines.size());
  }
  std::vector<std::string> lines;
  std::vector<std::size_t> reports;  // line count at the end of each report
  bool fail = false;
};

// A peer can be scripted: `on_write` sees every write as it is made and may
// append the peer's answer to `incoming` (the ORGCOM peer of the simulator
// is attached this way).
class FakeSerialPort : public SerialPort {
 public:
  void open() override {
    if (fail_open) throw SerialError("COM1 cannot be opened");
    is_open = true;
    ++opens;
  }
  void close() override { is_open = false; }
  void write(std::span<const std::uint8_t> bytes) override {
    written.insert(written.end(), bytes.begin(), bytes.end());
    ++writes;
    if (on_write) on_write(bytes);
  }
  // The peer's answer, as it would arrive.
  void reply(std::span<const std::uint8_t> bytes) {
    incoming.insert(incoming.end(), bytes.begin(), bytes.end());
  }
  void reply(std::string_view text) { incoming.insert(incoming.end(), text.begin(), text.end()); }
  std::vector<std::uint8_t> read_exact(std::size_t count, std::chrono::milliseconds) override {
    if (incoming.size() < count) throw SerialError("the link stopped answering");
    std::vector<std::uint8_t> out(incoming.begin(), incoming.begin() + count);
    incoming.erase(incoming.begin(), incoming.begin() + count);
    return out;
  }
  std::size_t bytes_waiting() override { return incoming.size(); }

  bool fail_open = false;
  bool is_open = false;
  int opens = 0;
  std::size_t writes = 0;
  std::vector<std::uint8_t> written;
  std::deque<std::uint8_t> incoming;
  std::function<void(std::span<const std::uint8_t>)> on_write;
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

}  // namespace lampcom::testing
