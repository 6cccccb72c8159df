/*
 * Here open, write and read_exact each throw SerialError at once without touching the device,
 * whose path only goes into open's message.
 */
#include "platform/serial_port.h"

#include "platform/errors.h"

namespace lampcom {

void PosixSerialPort::open() {
  throw SerialError("the serial link on " + device_ + " is not available");
}
void PosixSerialPort::write(std::span<const std::uint8_t>) {
  throw SerialError("COM1 is not open");
}
std::vector<std::uint8_t> PosixSerialPort::read_exact(std::size_t, std::chrono::milliseconds) {
  throw SerialError("COM1 is not open");
}

}  // namespace lampcom
