#pragma once
#include <termios.h>

#include <chrono>
#include <string>

#include "platform/devices.h"

namespace lampcom {

// COM1 on the host's serial device (LAMPCOM_COM1, /dev/ttyS0 by default; a
// USB adapter such as /dev/ttyUSB0 or a pseudo-terminal works the same).
//
// open() takes the device for this program alone: an advisory lock (flock,
// as the usual serial programs take) and the tty's exclusive mode, so that a
// terminal program left running on the port is refused with a reason instead
// of stealing bytes. The settings found on the device are kept and put back by
// close(), which the destructor also runs. While open the line is 4800 bit/s,
// 8 data bits, no parity, 1 stop bit, raw both ways, no flow control, modem
// lines ignored, DTR and RTS raised.
//
// Every failure is a SerialError whose text is "<device>: <reason>", for
// example "/dev/ttyS0: No such file or directory" or "/dev/ttyUSB0: in use by
// another program".
class PosixSerialPort : public SerialPort {
 public:
  // A write or a drain that moves no byte for this long counts as stuck (a
  // vanished USB adapter, a peer that stopped taking bytes): about 1000
  // character times at 4800 bit/s, far beyond any scheduler or USB latency,
  // short enough that the operator is not left waiting.
  static constexpr std::chrono::milliseconds kOutputStall{2000};

  // `output_stall` other than kOutputStall is for tests that watch a stall.
  explicit PosixSerialPort(std::string device,
                           std::chrono::milliseconds output_stall = kOutputStall)
      : device_(std::move(device)), output_stall_(output_stall) {}
  ~PosixSerialPort() override;
  PosixSerialPort(const PosixSerialPort&) = delete;
  PosixSerialPort& operator=(const PosixSerialPort&) = delete;

  void open() override;
  void close() override;
  void write(std::span<const std::uint8_t> bytes) override;
  std::vector<std::uint8_t> read_exact(std::size_t count,
                                       std::chrono::milliseconds timeout) override;
  std::size_t bytes_waiting() override;
  void drain() override;
  std::vector<std::string> ports_on_this_machine() override;

  const std::string& device() const { return device_; }
  bool is_open() const { return fd_ >= 0; }

 private:
  [[noreturn]] void fail(const std::string& reason) const;
  [[noreturn]] void fail_errno(int error) const;
  [[noreturn]] void fail_transfer(int error) const;
  // Waits until the descriptor is ready for `events` or the deadline passes;
  // false when it passed. A hang-up or an error on the device is a fault.
  bool wait_ready(short events, std::chrono::steady_clock::time_point deadline);
  void apply_settings();
  void restore_and_release() noexcept;

  std::string device_;
  std::chrono::milliseconds output_stall_;
  int fd_ = -1;
  // The settings found on the device at open, put back at close; the
  // settings this port applied, read back from the device.
  termios original_{};
  termios current_{};
};

}  // namespace lampcom
