#pragma once
// Faults end the operation in progress; the current recovery decides where the
// program goes on. Each device reports its own kind.

#include <chrono>
#include <stdexcept>
#include <string>

namespace lampcom {

struct Fault : std::runtime_error {
  using std::runtime_error::runtime_error;
};
struct DiscError : Fault {
  using Fault::Fault;
};
struct PrinterError : Fault {
  using Fault::Fault;
};
struct SerialError : Fault {
  using Fault::Fault;
};
// Nothing at all came back within the wait: most often the unit or the
// Psion is on another port than the one opened.
struct NoReplyError : SerialError {
  NoReplyError(const std::string& device_name, std::chrono::milliseconds wait)
      : NoReplyError(device_name, wait,
                     device_name + ": no reply within " + std::to_string(wait.count()) + " ms") {}
  // The same silence told in the words of the step that waited for it.
  NoReplyError(const std::string& device_name, std::chrono::milliseconds wait,
               const std::string& what)
      : SerialError(what), device(device_name), waited(wait) {}
  std::string device;
  std::chrono::milliseconds waited;
};
struct CommandError : Fault {
  using Fault::Fault;
};
// Bad data met where a real value is needed (a damaged start date).
struct DataError : Fault {
  using Fault::Fault;
};

}  // namespace lampcom
