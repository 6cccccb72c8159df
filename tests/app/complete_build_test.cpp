// Menu 1 through the keyboard alone: a completely new control data file,
// and options 2 to 4 on their own.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/editors/editor_keys.h"
#include "tests/fakes/harness.h"

namespace lampcom {
namespace {

using testing::Ended;
using testing::enter_school_table_one;
using testing::enter_time;
using testing::Harness;
using testing::press;

// 1 September 2026, 10:30: the first time entry starts at 10:30 and the
// first start date at 01:09:26.
DateTime kToday{2026, 9, 1, 10, 30, 0, 0};

bool in_periods(std::chrono::sys_days day) {
  using namespace std::chrono;
  const sys_days p1a = 2026y / September / 1, p1b = 2026y / December / 18;
  const sys_days p2a = 2027y / January / 4, p2b = 2027y / July / 31;
  return (day >= p1a && day <= p1b) || (day >= p2a && day <= p2b);
}

TEST(EditorsCompleteBuild, ThroughTheKeyboardAlone) {
  Harness h(kToday);
  h.type("x11Y");
  // Table 1: 08:15-09:05 and 15:00-15:45; tables 2 to 4 left empty.
  enter_school_table_one(h);
  // Start date: none yet, so Y opens the date entry at today's date.
  h.type("Y");
  h.key(keys::kReturn);
  h.type("Y");
  // Monday to Friday 1.
  h.type("P1111100");
  // 01:09:26 to 18:12:26.
  h.key(keys::kReturn);
  press(h, keys::kRight, 3);
  press(h, keys::kUp, 17);
  h.key(keys::kReturn);
  // 04:01:27 to 31:07:27.
  h.key(keys::kRight);
  press(h, keys::kDown, 14);
  h.key(keys::kReturn);
  press(h, keys::kRight, 6);
  press(h, keys::kUp, 27);
  h.key(keys::kReturn);
  h.key("F");
  EXPECT_EQ(h.run_program(), Ended::kWaiting);
  EXPECT_TRUE(h.has_text(19, 1, "BST DATE =28:03:27"));
  EXPECT_TRUE(h.has_text(20, 1, "GMT DATE =25:10:26"));
  h.type("Y");
  h.wait();
  EXPECT_TRUE(h.has_text(15, 10, "Do you want to save the file you have just built  Y/N"));

  const auto& d = h.session.data;
  using namespace std::chrono;
  for (sys_days day = 2026y / September / 1; day < 2027y / September / 1; day += days{1}) {
    const year_month_day ymd{day};
    const unsigned m = unsigned(ymd.month()), dd = unsigned(ymd.day());
    const bool working_day = std::chrono::weekday{day}.iso_encoding() <= 5;
    EXPECT_EQ(d.block(32 * (m - 1) + dd), in_periods(day) && working_day ? 1 : 0)
        << static_cast<int>(ymd.year()) << "-" << m << "-" << dd;
  }
  EXPECT_EQ(d.block(32), 1);
  EXPECT_EQ(d.block(64), 9);
  EXPECT_EQ(d.block(96), 26);
  // Slots of days that a month does not have stay 0.
  for (int n : {32 + 29, 32 + 30, 32 + 31, 3 * 32 + 31, 4 * 32 + 32, 8 * 32 + 31, 12 * 32})
    EXPECT_EQ(d.block(n), 0) << n;
  EXPECT_EQ(d.block(385), 0x03);
  EXPECT_EQ(d.block(386), 0x28);
  EXPECT_EQ(d.block(387), 0x10);
  EXPECT_EQ(d.block(388), 0x25);
  EXPECT_EQ(d.block(389), 0);
  EXPECT_EQ(d.block(390), 0);
  SwitchRecord record1{0x08, 0x15, 0x00, 0x09, 0x05, 0x00, 0x15, 0x00, 0x00, 0x15, 0x45, 0x00};
  EXPECT_EQ(d.records[0], record1);
  for (int t = 1; t < 4; ++t) EXPECT_EQ(d.records[t], SwitchRecord{}) << t + 1;

  // Declining the save returns to sub-menu 1.
  h.type("n");
  h.wait();
  EXPECT_TRUE(h.screen.contains("OPTION No. 1 menu allows you"));
  EXPECT_EQ(h.session.state.complete_build_flag, 0);
}

TEST(EditorsCompleteBuild, OptionsTwoToFourRefuseEmptyData) {
  for (const char* option : {"2", "3"}) {
    Harness h;
    h.type("x1");
    h.type(option);
    h.run_program();
    EXPECT_TRUE(h.has_text(23, 2, "WARNING!! NO DATA FILE EXISTS IN MEMORY....get one or make one"))
        << option;
    h.type(" ");
    h.wait();
    EXPECT_TRUE(h.screen.contains("OPTION No. 1 menu allows you")) << option;
  }
  Harness h;
  h.type("x14 ");
  h.run_program();
  EXPECT_TRUE(h.has_text(3, 5, " There is no  STARTDATE  for this CONTROL DATA FILE"));
  h.type(" ");
  h.wait();
  EXPECT_TRUE(h.screen.contains("OPTION No. 1 menu allows you"));
}

TEST(EditorsCompleteBuild, OptionTwoEditsTablesOfDataInMemory) {
  Harness h(kToday);
  h.type("x1");
  h.run_program();
  // Data in memory, as a load would leave it.
  auto& d = h.session.data;
  d.block(40) = 1;
  d.block(385) = 0x03;
  d.records[2][0] = 0x07;
  h.type("2");
  h.wait();
  EXPECT_TRUE(h.has_text(4, 22, "SWITCH TABLE NUMBER 1"));
  enter_time(h, 10, 30, 6, 0);
  enter_time(h, 6, 0, 6, 45);
  h.key("F");
  h.wait();
  EXPECT_TRUE(h.screen.contains("OPTION No. 1 menu allows you"));
  EXPECT_EQ(d.records[0][0], 0x06);
  EXPECT_EQ(d.records[0][4], 0x45);
  EXPECT_EQ(d.records[2][0], 0x07);
  EXPECT_EQ(d.switch_time(3, 1, kOn), "0700");
}

}  // namespace
}  // namespace lampcom
