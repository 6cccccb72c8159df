#include "tests/fakes/harness.h"

#include "app/control.h"
#include "app/program.h"
#include "tests/fakes/screen_dump.h"

namespace lampcom::testing {

Harness::Harness(DateTime start)
    : clock(start),
      disc(dir.path().string()),
      session(Platform{screen, keyboard, clock, speaker, printer, serial, commands, disc}) {}

Ended Harness::run_program() {
  try {
    lampcom::run_program(session);
    return Ended::kQuit;
  } catch (const ScriptExhausted&) {
    return Ended::kScriptUsedUp;
  }
}

Ended Harness::run(const std::function<void(Session&)>& operation) {
  try {
    operation(session);
    return Ended::kReturned;
  } catch (const ScriptExhausted&) {
    return Ended::kScriptUsedUp;
  } catch (const QuitProgram&) {
    return Ended::kQuit;
  } catch (const RestartProgram&) {
    return Ended::kRestarted;
  }
}

std::string Harness::dump() const { return dump_screen(screen); }

}  // namespace lampcom::testing
