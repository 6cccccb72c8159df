#pragma once
// A simulator (build/beaconeer-sim, build/orgcom-sim) as a child process:
// started with its options, it prints the device to point LAMPCOM_COM1 at on
// its first line; it is stopped (SIGTERM) when this goes.

#include <chrono>
#include <string>
#include <vector>

namespace lampcom::testing {

class SimulatorProcess {
 public:
  // `quiet` sends the simulator's standard error to /dev/null; `start_limit`
  // is how long its first line may take.
  SimulatorProcess(const std::string& binary, const std::vector<std::string>& options, bool quiet,
                   std::chrono::milliseconds start_limit);
  ~SimulatorProcess();
  SimulatorProcess(const SimulatorProcess&) = delete;
  SimulatorProcess& operator=(const SimulatorProcess&) = delete;

  const std::string& device() const { return device_; }
  std::string com1() const { return "LAMPCOM_COM1=" + device_; }
  int pid() const { return pid_; }
  // Ends it with the signal and waits; its exit status (or 128 + signal).
  int stop(int signal = 15);

 private:
  int pid_ = -1;
  std::string device_;
};

}  // namespace lampcom::testing
