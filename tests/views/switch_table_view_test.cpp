// The switch table view on screen and on paper.
#include "views/switch_table_view.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "printer/printer.h"
#include "tests/fakes/harness.h"
#include "tests/fakes/screen_dump.h"
#include "tests/views/view_data.h"
#include "views/view_state.h"

namespace lampcom {
namespace {

using testing::Ended;
using testing::Harness;

std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(SwitchTableView, ScreenShowsTheFourTablesAndWaitsForAKey) {
  Harness h;
  testing::load_school_year_91(h.session);
  testing::set_switch_times(h.session);
  h.type("x");  // no hard copy
  EXPECT_EQ(h.run(switch_table_view), Ended::kWaiting);
  EXPECT_SCREEN(h.screen, "views_switch_table");
  EXPECT_TRUE(h.printer.lines.empty());
  h.type(" ");
  EXPECT_EQ(h.wait(), Ended::kReturned);
}

// With LAMPCOM_LPT1 the lines land in that file as the layout gives them:
// every table line is 80 characters, so its line end adds an empty line.
TEST(SwitchTableView, PrintedWithAllZeroTimesIsTheTwentyFourLineLayout) {
  testing::TempDir lpt1;
  const auto file = lpt1.path() / "LPT1.txt";
  FilePrinter device(file.string());
  Harness h;
  Session s(Platform{h.model, h.display, h.keyboard, h.clock, h.speaker, device, h.serial,
                     h.commands, h.disc});
  testing::load_school_year_91(s);
  s.state.entered_file_name = "ZEROS.991";
  view_state(s).hard_copy_flag = "P";
  h.keyboard.set_closed(true);  // a key awaited would end the test
  switch_table_view(s);

  std::string expected = "      CONTROL DATA FILE :-ZEROS.991\n\n    ";
  for (int t = 1; t <= 4; ++t) expected += "   SWITCH TABLE " + std::to_string(t) + "  ";
  expected += "\n";
  for (int t = 1; t <= 4; ++t) expected += "        HHMMSS     ";
  expected += "\n";
  const std::string times = "    0000           ";
  for (int c = 1; c <= 4; ++c)
    expected += "ON  " + times + times + times + times + "\n\n" + "OFF " + times + times + times +
                times + "\n\n\n";
  EXPECT_EQ(read_text(file), expected);
  EXPECT_EQ(view_state(s).hard_copy_flag, "");
}

TEST(SwitchTableView, PAtThePromptPrintsAndDoesNotWaitAtTheEnd) {
  Harness h;
  testing::load_school_year_91(h.session);
  testing::set_switch_times(h.session);
  h.type("p");
  EXPECT_EQ(h.run(switch_table_view), Ended::kReturned);
  ASSERT_EQ(h.printer.lines.size(), 24u);
  EXPECT_EQ(h.printer.lines[0], "      CONTROL DATA FILE :-SCHOOL.991");
  EXPECT_EQ(h.printer.lines[4],
            "ON      0110               0210               0310               0410           ");
  EXPECT_EQ(h.printer.lines[21],
            "OFF     1145               1245               1345               1445           ");
  EXPECT_EQ(h.printer.reports, std::vector<std::size_t>{24});
  EXPECT_EQ(view_state(h.session).hard_copy_flag, "");
}

TEST(SwitchTableView, NoDataWarnsWithoutAskingForHardCopy) {
  Harness h;
  h.type(" ");
  EXPECT_EQ(h.run(switch_table_view), Ended::kReturned);
  EXPECT_TRUE(h.has_text(23, 2, "WARNING!! NO DATA FILE EXISTS IN MEMORY"));
  EXPECT_FALSE(h.screen.contains("HARD COPY"));
  EXPECT_EQ(h.session.state.no_data_flag, 0);
}

// A printer that cannot be reached says so on one line and the view returns
// to its menu; the data in memory stays as it was.
TEST(SwitchTableView, APrinterFaultShowsOneLineAndReturns) {
  Harness h;
  testing::load_school_year_91(h.session);
  testing::set_switch_times(h.session);
  const ControlData before = h.session.data;
  h.printer.fail = true;
  h.type("P");
  EXPECT_EQ(h.run(switch_table_view), Ended::kWaiting);
  EXPECT_TRUE(h.has_text(20, 1, " PRINTER FAULT: the printer cannot be reached"));
  EXPECT_TRUE(h.has_text(24, 54, "PRESS ANY KEY TO CONTINUE"));
  h.type(" ");
  EXPECT_EQ(h.wait(), Ended::kReturned);
  EXPECT_EQ(h.session.data.schedule_block, before.schedule_block);
  EXPECT_EQ(h.session.data.switch_times, before.switch_times);
  EXPECT_EQ(view_state(h.session).hard_copy_flag, "");
  EXPECT_FALSE(view_state(h.session).report_open);
}

// The reason was cut at column 80, and the message cleared rows 17 to 24,
// taking the fourth cycle of the tables with it.
TEST(SwitchTableView, APrinterFaultShowsItsWholeReasonAndLeavesTheViewWhole) {
  const std::string reason =
      "the printer file /srv/lampcom/site-offices/north-district/printers/LPT1.txt cannot be "
      "opened: Permission denied";
  for (const bool at_the_end : {false, true}) {
    Harness h;
    testing::load_school_year_91(h.session);
    testing::set_switch_times(h.session);
    (at_the_end ? h.printer.refuse_reports : h.printer.fail) = true;
    h.printer.reason = reason;
    h.type("P");
    ASSERT_EQ(h.run(switch_table_view), Ended::kWaiting);
    // Broken at blanks onto the rows below, none of it cut.
    std::string message;
    for (int r = 20; r <= 23; ++r) {
      std::string row = h.text(r, 1, 79);
      row.erase(row.find_last_not_of(' ') + 1);
      if (row.empty()) continue;
      message += (message.empty() ? "" : " ") + row;
      EXPECT_EQ(h.colour(r, 1), kBlackOnGreen) << r;
    }
    EXPECT_EQ(message, " PRINTER FAULT: " + reason);
    EXPECT_TRUE(h.has_text(24, 54, "PRESS ANY KEY TO CONTINUE"));
    if (at_the_end) {
      Harness screen_only;
      testing::load_school_year_91(screen_only.session);
      testing::set_switch_times(screen_only.session);
      screen_only.type("x");
      ASSERT_EQ(screen_only.run(switch_table_view), Ended::kWaiting);
      for (int r = 1; r <= 19; ++r) EXPECT_EQ(h.text(r), screen_only.text(r)) << "row " << r;
    }
    h.type(" ");
    EXPECT_EQ(h.wait(), Ended::kReturned);
  }
}

TEST(SwitchTableView, QAtTheHardCopyPromptEndsTheProgram) {
  Harness h;
  testing::load_school_year_91(h.session);
  h.type("q");
  EXPECT_EQ(h.run(switch_table_view), Ended::kQuit);
}

}  // namespace
}  // namespace lampcom
