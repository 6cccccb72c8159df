#include "tests/fakes/harness.h"

#include <stdexcept>

#include "shell/control.h"
#include "tests/fakes/screen_dump.h"

namespace lampcom::testing {

Harness::Harness(DateTime start)
    : clock(start),
      disc(dir.path().string(), aside.path().string()),
      session(Platform{model, display, keyboard, clock, speaker, printer, serial, commands, disc}) {
  session.link_register = &link_register;
  link_register.bytes_written = [this] { return serial.written.size(); };
}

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
  display.mark();
  keys_since_wait_ = false;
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
    // The end of a run: main presents after the program ends, and the caller
    // of an operation presents at its next wait.
    if (!failure_ && result != Ended::kWaiting) display.present();
    result_ = result;
    finished_ = true;
    keyboard.mark_stopped();
  });
  return wait();
}

Ended Harness::wait() {
  keyboard.wait_until_idle();
  // The program ran up to its next key wait, which presented: the frames
  // since the first of the keys just taken are there to be looked at.
  keys_since_wait_ = false;
  if (!finished_) return Ended::kWaiting;
  if (thread_.joinable()) thread_.join();
  if (failure_) std::rethrow_exception(failure_);
  return result_;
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
