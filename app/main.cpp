// lampcom: prepares a year of timing data for BEACONEER units. It works in
// the current directory; LAMPCOM_COM1 names the serial device and LAMPCOM_LPT1
// a file that stands for the printer (else the default CUPS printer).

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "app/program.h"
#include "app/session.h"
#include "platform/command_runner.h"
#include "platform/posix_disc.h"
#include "platform/printer.h"
#include "platform/serial_port.h"
#include "platform/speaker.h"
#include "platform/system_clock.h"
#include "platform/terminal.h"

namespace {

std::string env_or(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

}  // namespace

int main() {
  using namespace lampcom;
  // A printer job whose lp has gone away must fail as an error, not a signal.
  std::signal(SIGPIPE, SIG_IGN);
  Terminal::install_signal_handlers();

  ScreenModel screen;
  try {
    Terminal terminal(screen);
    SystemClock clock;
    PcSpeaker speaker([&terminal] { terminal.beep(); });
    std::unique_ptr<PrinterDevice> printer;
    if (const char* lpt1 = std::getenv("LAMPCOM_LPT1"); lpt1 && *lpt1)
      printer = std::make_unique<FilePrinter>(lpt1);
    else
      printer = std::make_unique<CupsPrinter>();
    PosixSerialPort serial(env_or("LAMPCOM_COM1", "/dev/ttyS0"));
    PosixCommandRunner commands([&terminal] { terminal.suspend(); },
                                [&terminal] { terminal.resume(); });
    PosixDisc disc(".");

    Session session(Platform{screen, terminal, clock, speaker, *printer, serial, commands, disc});
    run_program(session);
    terminal.present();
    return 0;
  } catch (const TerminalSignal& sig) {
    return 128 + sig.signal;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lampcom: %s\n", e.what());
    return 1;
  }
}
