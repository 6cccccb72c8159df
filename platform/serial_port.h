#pragma once
#include <string>

#include "platform/devices.h"

namespace lampcom {

// COM1 on the host's serial device (LAMPCOM_COM1, /dev/ttyS0 by default).
// The unit and Psion links come with their own change; until then opening
// the port reports that the link is not available.
class PosixSerialPort : public SerialPort {
 public:
  explicit PosixSerialPort(std::string device) : device_(std::move(device)) {}
  void open() override;
  void close() override {}
  void write(std::span<const std::uint8_t> bytes) override;
  std::vector<std::uint8_t> read_exact(std::size_t count,
                                       std::chrono::milliseconds timeout) override;
  std::size_t bytes_waiting() override { return 0; }

 private:
  std::string device_;
};

}  // namespace lampcom
