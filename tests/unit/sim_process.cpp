/*
 * Returns LAMPCOM_SIM_BINARY, the program that SimProcess starts as its child.
 */
#include "tests/unit/sim_process.h"

namespace lampcom::testing {

std::string beaconeer_sim_binary() {
  return LAMPCOM_SIM_BINARY;
}

}  // namespace lampcom::testing
