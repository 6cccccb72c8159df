#pragma once
// build/orgcom-sim as a child process: started with its options, it prints
// the path of its pseudo-terminal, which LAMPCOM_COM1 then names.

#include <chrono>
#include <string>
#include <vector>

#include "tests/e2e/simulator_process.h"

namespace lampcom::testing {

class OrgcomSimProcess : public SimulatorProcess {
 public:
  explicit OrgcomSimProcess(const std::vector<std::string>& args)
      : SimulatorProcess(ORGCOM_SIM_BINARY, args, true, std::chrono::seconds(5)) {}
};

}  // namespace lampcom::testing
