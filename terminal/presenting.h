#pragma once
// The one place where waiting and presenting meet. The session reaches every
// device through these wrappers, each of which brings the terminal up to date
// before it can block, so no call site has to remember to do it.

#include <functional>
#include <utility>

#include "platform/devices.h"

namespace lampcom {

class PresentingKeyboard : public Keyboard {
 public:
  PresentingKeyboard(Display& d, Keyboard& k) : display_(d), inner_(k) {}
  std::string read_key(std::optional<std::chrono::milliseconds> timeout) override {
    display_.present();
    return inner_.read_key(timeout);
  }

 private:
  Display& display_;
  Keyboard& inner_;
};

class PresentingClock : public Clock {
 public:
  PresentingClock(Display& d, Clock& c) : display_(d), inner_(c) {}
  DateTime now() override { return inner_.now(); }
  void sleep(std::chrono::milliseconds duration) override {
    display_.present();
    inner_.sleep(duration);
  }
  void pause(std::chrono::milliseconds duration, timing::PauseKind kind) override {
    display_.present();
    inner_.pause(duration, kind);
  }

 private:
  Display& display_;
  Clock& inner_;
};

class PresentingSpeaker : public Speaker {
 public:
  PresentingSpeaker(Display& d, Speaker& s) : display_(d), inner_(s) {}
  // What is drawn shows while a tone sounds, as on the PC, whose screen was
  // its video memory: the welcome frame is up during the start-up tone.
  void play(std::span<const timing::Note> notes, timing::PauseKind kind) override {
    display_.present();
    inner_.play(notes, kind);
  }

 private:
  Display& display_;
  Speaker& inner_;
};

class PresentingPrinter : public PrinterDevice {
 public:
  PresentingPrinter(Display& d, PrinterDevice& p) : display_(d), inner_(p) {}
  // A slow printer must not hide the view being printed.
  void write_line(std::string_view line) override {
    display_.present();
    inner_.write_line(line);
  }
  void end_report() override {
    display_.present();
    inner_.end_report();
  }

 private:
  Display& display_;
  PrinterDevice& inner_;
};

class PresentingSerialPort : public SerialPort {
 public:
  PresentingSerialPort(Display& d, SerialPort& p) : display_(d), inner_(p) {}
  void open() override {
    display_.present();
    inner_.open();
  }
  void close() override { inner_.close(); }
  void write(std::span<const std::uint8_t> bytes) override {
    display_.present();
    if (before_write_) std::exchange(before_write_, nullptr)();
    inner_.write(bytes);
    moved_ += bytes.size();
  }
  std::vector<std::uint8_t> read_exact(std::size_t count,
                                       std::chrono::milliseconds timeout) override {
    display_.present();
    auto bytes = inner_.read_exact(count, timeout);
    moved_ += bytes.size();
    return bytes;
  }
  std::size_t bytes_waiting() override { return inner_.bytes_waiting(); }
  void drain() override {
    display_.present();
    inner_.drain();
  }
  std::vector<std::string> ports_on_this_machine() override {
    return inner_.ports_on_this_machine();
  }
  // Bytes written and read so far, for the register's record of each
  // operation. A write that fails counts nothing.
  std::uint64_t bytes_moved() const { return moved_; }
  // Called once, before the next write goes out: the register's intent.
  void before_next_write(std::function<void()> f) { before_write_ = std::move(f); }

 private:
  Display& display_;
  SerialPort& inner_;
  std::function<void()> before_write_;
  std::uint64_t moved_ = 0;
};

class PresentingCommandRunner : public CommandRunner {
 public:
  PresentingCommandRunner(Display& d, CommandRunner& c) : display_(d), inner_(c) {}
  // The screen as it stood goes out before the terminal is handed over.
  int run(const std::string& program, const std::vector<std::string>& args) override {
    display_.present();
    return inner_.run(program, args);
  }

 private:
  Display& display_;
  CommandRunner& inner_;
};

}  // namespace lampcom
