#pragma once
// build/beaconeer-sim as a child process: started with its options, it tells
// the device to point LAMPCOM_COM1 at; stopped (SIGTERM) when this goes.

#include <string>
#include <vector>

namespace lampcom::testing {

class SimProcess {
 public:
  explicit SimProcess(const std::vector<std::string>& options = {});
  ~SimProcess();
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  const std::string& device() const { return device_; }
  std::string com1() const { return "LAMPCOM_COM1=" + device_; }
  int pid() const { return pid_; }
  // Ends it with the signal and waits; its exit status (or 128 + signal).
  int stop(int signal = 15);

 private:
  int pid_ = -1;
  std::string device_;
};

std::string beaconeer_sim_binary();

}  // namespace lampcom::testing
