// The switch table view through the real default CUPS printer. Runs only
// where tests/cups/run_cups_test.sh has set up a PDF printer and named, in
// LAMPCOM_CUPS_TEST, the file that records the job it sent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "printer/printer.h"
#include "tests/fakes/harness.h"
#include "tests/views/view_data.h"
#include "views/switch_table_view.h"
#include "views/view_state.h"

namespace lampcom {
namespace {

TEST(CupsPrint, TheSwitchTableViewGoesToTheDefaultPrinter) {
  const char* marker = std::getenv("LAMPCOM_CUPS_TEST");
  if (!marker || !*marker) GTEST_SKIP() << "no CUPS test printer set up";

  CupsPrinter device;
  testing::Harness h;
  Session s(Platform{h.model, h.display, h.keyboard, h.clock, h.speaker, device, h.serial,
                     h.commands, h.disc});
  testing::load_school_year_91(s);
  testing::set_switch_times(s);
  s.state.entered_file_name = "CUPSTEST.991";
  view_state(s).hard_copy_flag = "P";
  h.keyboard.set_closed(true);  // a key awaited would end the test
  switch_table_view(s);

  // A printer fault would have been shown instead of the view.
  EXPECT_FALSE(h.screen.contains("PRINTER FAULT")) << h.text(20);
  EXPECT_TRUE(h.has_text(7, 6, "SWITCH TABLE 1"));
  std::ofstream(marker) << "sent\n";
}

}  // namespace
}  // namespace lampcom
