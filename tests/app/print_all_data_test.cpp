// Print all data: the three reports on paper, one after another, no prompts.
#include "views/print_all_data.h"

#include <gtest/gtest.h>

#include "app/program.h"
#include "tests/fakes/harness.h"
#include "tests/views/view_data.h"
#include "views/view_state.h"

namespace lampcom {
namespace {

using testing::Ended;
using testing::Harness;

const std::string kHeading = "      CONTROL DATA FILE :-SCHOOL.991";

// From the main menu: RETURN, then Y. No key is awaited until the main menu
// is back.
TEST(PrintAllData, ALoadedFileReachesThePrinterAsItsThreeReports) {
  Harness h;
  h.type("\ry");
  EXPECT_EQ(h.run([](Session& s) {
    testing::load_school_year_91(s);
    testing::set_switch_times(s);
    main_menu_loop(s);
  }),
            Ended::kWaiting);
  EXPECT_TRUE(h.has_text(1, 30, "THIS IS THE MAIN MENU"));
  EXPECT_EQ(h.keyboard.pending(), 0u);

  const auto& lines = h.printer.lines;
  ASSERT_EQ(lines.size(), 31u + 7u + 24u);
  // The schedule view.
  EXPECT_EQ(lines[0], kHeading);
  EXPECT_EQ(lines[2].substr(0, 20), "The asterisk '*' fol");
  EXPECT_EQ(
      lines[21],
      "SEPTEMBER>" + std::string("1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 "));
  EXPECT_EQ(lines[30], "BST= 31March GMT= 27October*= START DATE  01:09:91");
  // The extraction with its heading.
  EXPECT_EQ(lines[31], "");
  EXPECT_EQ(lines[32], kHeading);
  EXPECT_EQ(lines[33], "");
  EXPECT_EQ(lines[34], "FROM 02  SEPTEMBER 1991--------------->TO  19  DECEMBER  1991");
  EXPECT_EQ(lines[35], "");
  EXPECT_EQ(lines[36], "FROM 06  JANUARY   1992--------------->TO  31  JULY      1992");
  EXPECT_EQ(lines[37], "");
  // The switch table view.
  EXPECT_EQ(lines[38], kHeading);
  EXPECT_EQ(lines[40].substr(0, 23), "       SWITCH TABLE 1  ");
  EXPECT_EQ(lines[42],
            "ON      0110               0210               0310               0410           ");
  // One printout.
  EXPECT_EQ(h.printer.reports, std::vector<std::size_t>{lines.size()});
  EXPECT_EQ(view_state(h.session).hard_copy_flag, "");
  EXPECT_EQ(h.session.recovery, Recovery::kStartDate);
}

TEST(PrintAllData, WithNoDataEachPartWarnsInTurn) {
  Harness h;
  EXPECT_EQ(h.run(print_all_data), Ended::kWaiting);
  EXPECT_TRUE(h.has_text(23, 2, "WARNING!! NO DATA FILE EXISTS IN MEMORY"));
  for (int part = 1; part <= 2; ++part) {
    h.type(" ");
    EXPECT_EQ(h.wait(), Ended::kWaiting) << "part " << part;
    EXPECT_TRUE(h.has_text(24, 54, "PRESS ANY KEY TO CONTINUE"));
  }
  h.type(" ");
  EXPECT_EQ(h.wait(), Ended::kReturned);
  EXPECT_EQ(h.keyboard.reads(), 3u);
  EXPECT_EQ(h.printer.lines, (std::vector<std::string>{"", "      CONTROL DATA FILE :-", ""}));
  EXPECT_FALSE(h.screen.contains("HARD COPY"));
  EXPECT_EQ(view_state(h.session).hard_copy_flag, "");
}

// A printer that cannot be reached stops the printout with one message;
// the data stays, and the main menu comes back.
TEST(PrintAllData, APrinterFaultIsShownOnceAndTheDataStays) {
  Harness h;
  h.printer.fail = true;
  h.type("\ry");
  EXPECT_EQ(h.run([](Session& s) {
    testing::load_school_year_91(s);
    main_menu_loop(s);
  }),
            Ended::kWaiting);
  EXPECT_TRUE(h.has_text(20, 1, " PRINTER FAULT: the printer cannot be reached"));
  h.type(" ");
  EXPECT_EQ(h.wait(), Ended::kWaiting);
  EXPECT_TRUE(h.has_text(1, 30, "THIS IS THE MAIN MENU"));
  EXPECT_EQ(h.session.data.start_date_text, "01:09:91");
  EXPECT_NE(schedule_sum(h.session.data), 0u);
}

}  // namespace
}  // namespace lampcom
