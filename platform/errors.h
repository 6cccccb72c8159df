#pragma once
// Faults end the operation in progress; the current recovery decides where the
// program goes on. Each device reports its own kind.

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
struct CommandError : Fault {
  using Fault::Fault;
};
// Bad data met where a real value is needed (a damaged start date).
struct DataError : Fault {
  using Fault::Fault;
};

}  // namespace lampcom
