#pragma once
// build/beaconeer-sim as a child process: started with its options, it tells
// the device to point LAMPCOM_COM1 at; stopped (SIGTERM) when this goes.

#include <chrono>
#include <string>
#include <vector>

#include "tests/e2e/simulator_process.h"

namespace lampcom::testing {

std::string beaconeer_sim_binary();

class SimProcess : public SimulatorProcess {
 public:
  explicit SimProcess(const std::vector<std::string>& options = {})
      : SimulatorProcess(beaconeer_sim_binary(), options, false, std::chrono::seconds(10)) {}
};

}  // namespace lampcom::testing
