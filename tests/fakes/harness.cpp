#include "tests/fakes/harness.h"

#include <stdexcept>

#include "app/control.h"
#include "app/program.h"
#include "tests/fakes/screen_dump.h"

namespace lampcom::testing {

Harness::Harness(DateTime start)
    : clock(start),
      disc(dir.path().string()),
      session(Platform{screen, keyboard, clock, speaker, printer, serial, commands, disc}) {}

Harness::~Harness() {
  stop();
}

void Harness::stop() {
  keyboard.close();
  if (thread_.joinable()) thread_.join();
  keyboard.set_closed(false);
}

Ended Harness::start(std::function<Ended()> body) {
  if (running()) throw std::logic_error("the program is still running; use wait()");
  stop();
  finished_ = false;
  failure_ = nullptr;
  keyboard.start_run();
  thread_ = std::thread([this, body = std::move(body)] {
    Ended result = Ended::kWaiting;
    try {
      result = body();
    } catch (const ScriptExhausted&) {
      result = Ended::kWaiting;
    } catch (const QuitProgram&) {
      result = Ended::kQuit;
    } catch (const RestartProgram&) {
      result = Ended::kRestarted;
    } catch (...) {
      failure_ = std::current_exception();
    }
    result_ = result;
    finished_ = true;
    keyboard.mark_stopped();
  });
  return wait();
}

Ended Harness::wait() {
  keyboard.wait_until_idle();
  if (!finished_) return Ended::kWaiting;
  if (thread_.joinable()) thread_.join();
  if (failure_) std::rethrow_exception(failure_);
  return result_;
}

Ended Harness::run_program() {
  return start([this] {
    lampcom::run_program(session);
    return Ended::kQuit;
  });
}

Ended Harness::run(const std::function<void(Session&)>& operation) {
  return start([this, operation] {
    operation(session);
    return Ended::kReturned;
  });
}

std::string Harness::dump() const {
  return dump_screen(screen);
}

}  // namespace lampcom::testing
