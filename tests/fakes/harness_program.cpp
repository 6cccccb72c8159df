// The harness's run of the whole program, apart from the rest of the harness:
// only the tests that go through the menus link the menus.
#include "app/program.h"
#include "tests/fakes/harness.h"

namespace lampcom::testing {

Ended Harness::run_program() {
  return start([this] {
    lampcom::run_program(session);
    return Ended::kQuit;
  });
}

}  // namespace lampcom::testing
