// The switch table editor: the order of its 32 entries, the rule of a cycle,
// E and F, and the rebuild of the records.
#include "editors/switch_table_editor.h"

#include <gtest/gtest.h>

#include "shell/shell.h"
#include "tests/editors/editor_keys.h"
#include "tests/fakes/harness.h"
#include "tests/fakes/screen_dump.h"

namespace lampcom {
namespace {

using testing::Ended;
using testing::enter_time;
using testing::Harness;
using testing::press;

// The harness clock stands at 10:30, where the first time entry starts.
Ended start_editor(Harness& h) {
  return h.run([](Session& s) {
    s.state.complete_build_flag = 1;
    switch_table_editor(s);
  });
}

// The editor, then a next screen that clears it and waits, as the schedule
// construction of a complete build does: "COMPUTING..." must reach the
// terminal before it goes.
Ended editor_then_next_screen(Harness& h) {
  return h.run([](Session& s) {
    s.state.complete_build_flag = 1;
    switch_table_editor(s);
    clear_screen(s);
    key_wait(s);
  });
}

SwitchRecord record_of(std::initializer_list<std::uint8_t> bytes) {
  SwitchRecord r{};
  std::copy(bytes.begin(), bytes.end(), r.begin());
  return r;
}

void expect_times_equal_records(const ControlData& d) {
  ControlData decoded = d;
  decode_switch_table_records(decoded);
  EXPECT_EQ(decoded.switch_times, d.switch_times);
}

TEST(EditorsSwitchTableEditor, TheTableScreen) {
  Harness h;
  h.session.data.records[0] = record_of({0x08, 0x15, 0, 0x09, 0x05, 0});
  start_editor(h);
  EXPECT_SCREEN(h.screen, "editors_switch_table");
}

TEST(EditorsSwitchTableEditor, TwoCyclesThenEKeepsOtherTablesWalkedWithSpace) {
  Harness h;
  const SwitchRecord old2 = record_of({0x07, 0x00, 0, 0x07, 0x30, 0, 0x12, 0x00, 0, 0x13, 0, 0});
  h.session.data.records[1] = old2;
  h.session.data.records[0] = record_of({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x20, 0, 0, 0x21});
  enter_time(h, 10, 30, 8, 15);
  enter_time(h, 8, 15, 9, 5);
  enter_time(h, 9, 5, 15, 0);
  enter_time(h, 15, 0, 15, 45);
  h.key("E");
  start_editor(h);
  // Table 2 shows its old times; the first entry waits.
  EXPECT_TRUE(h.has_text(4, 22, "SWITCH TABLE NUMBER 2            HHMM"));
  EXPECT_TRUE(h.has_text(6, 55, "0700"));
  EXPECT_TRUE(h.has_text(10, 55, "1300"));
  press(h, keys::kSpace, 24);
  EXPECT_EQ(h.wait(), Ended::kReturned);
  EXPECT_TRUE(h.was_shown(15, 30, "COMPUTING...........BACK IN A MIP"));
  EXPECT_EQ(h.session.data.records[0],
            record_of({0x08, 0x15, 0x00, 0x09, 0x05, 0x00, 0x15, 0x00, 0x00, 0x15, 0x45, 0x00}));
  EXPECT_EQ(h.session.data.records[1], old2);
  EXPECT_EQ(h.session.data.switch_time(1, 3, kOn), "0000");
  EXPECT_EQ(h.session.data.switch_time(1, 4, kOff), "0000");
  EXPECT_EQ(h.session.data.switch_time(2, 2, kOff), "1300");
  expect_times_equal_records(h.session.data);
}

TEST(EditorsSwitchTableEditor, FAtTheFirstEntryLeavesEverythingAsItWas) {
  for (const char* f : {"F", "f"}) {
    Harness h;
    h.session.data.records[0] = record_of({0x08, 0x15, 0, 0x09, 0x05, 0});
    h.session.data.records[3][30] = 0x44;  // a cycle the editor does not show
    const auto records = h.session.data.records;
    h.key(f);
    EXPECT_EQ(start_editor(h), Ended::kReturned);
    EXPECT_EQ(h.session.data.records, records);
    EXPECT_EQ(h.session.data.switch_time(1, 1, kOn), "0815");
    EXPECT_FALSE(h.was_shown("COMPUTING"));
    EXPECT_TRUE(h.screen.contains("SWITCH TABLE NUMBER 1"));
  }
}

TEST(EditorsSwitchTableEditor, OnLaterThanOffIsRefusedUntilTheCycleIsRight) {
  Harness h;
  enter_time(h, 10, 30, 16, 0);
  enter_time(h, 16, 0, 8, 0);
  start_editor(h);
  EXPECT_TRUE(h.has_text(22, 22, "error - OFF beforl ON"));
  EXPECT_TRUE(h.has_text(6, 55, "       "));
  EXPECT_TRUE(h.has_text(7, 55, "       "));
  // The same times again with SPACE: the same error.
  h.keys({keys::kSpace, keys::kSpace});
  h.wait();
  EXPECT_TRUE(h.has_text(22, 22, "error - OFF beforl ON"));
  EXPECT_EQ(h.session.data.switch_time(1, 1, kOn), "1600");
  EXPECT_EQ(h.session.data.switch_time(1, 1, kOff), "0800");
  h.key(keys::kSpace);
  enter_time(h, 8, 0, 16, 30);
  h.wait();
  EXPECT_TRUE(h.has_text(22, 22, std::string(21, ' ')));
  EXPECT_TRUE(h.has_text(6, 55, "1600"));
  EXPECT_TRUE(h.has_text(7, 55, "1630"));
  EXPECT_EQ(h.colour(7, 55), kBlackOnGreen);
  h.key("F");
  EXPECT_EQ(h.wait(), Ended::kReturned);
  EXPECT_EQ(h.session.data.records[0], record_of({0x16, 0x00, 0, 0x16, 0x30, 0}));
}

TEST(EditorsSwitchTableEditor, FAfterABrokenFirstCycleLeavesWithoutRebuild) {
  Harness h;
  enter_time(h, 10, 30, 16, 0);
  enter_time(h, 16, 0, 8, 0);
  h.key("f");
  EXPECT_EQ(start_editor(h), Ended::kReturned);
  EXPECT_FALSE(h.was_shown("COMPUTING"));
  EXPECT_EQ(h.session.data.records[0], SwitchRecord{});
  // The times that broke the rule are not kept either.
  EXPECT_EQ(h.session.data.switch_time(1, 1, kOn), "0000");
}

TEST(EditorsSwitchTableEditor, EqualTimesAreAccepted) {
  Harness h;
  enter_time(h, 10, 30, 12, 0);
  h.keys({keys::kReturn, "F"});
  EXPECT_EQ(start_editor(h), Ended::kReturned);
  EXPECT_EQ(h.session.data.records[0], record_of({0x12, 0, 0, 0x12, 0, 0}));
}

TEST(EditorsSwitchTableEditor, EDuringAnOffEntryDropsThatCycle) {
  Harness h;
  enter_time(h, 10, 30, 7, 0);
  enter_time(h, 7, 0, 8, 0);
  enter_time(h, 8, 0, 9, 0);
  h.key("e");
  // E at table 4 ends the editor like F.
  press(h, "E", 3);
  EXPECT_EQ(editor_then_next_screen(h), Ended::kWaiting);
  EXPECT_TRUE(h.was_shown(15, 30, "COMPUTING...........BACK IN A MIP"));
  EXPECT_EQ(h.colour(15, 30), kBlackOnWhite);  // gone: the next screen is up
  EXPECT_FALSE(h.screen.contains("COMPUTING"));
  EXPECT_EQ(h.session.data.records[0], record_of({0x07, 0, 0, 0x08, 0, 0}));
  EXPECT_EQ(h.session.data.switch_time(1, 2, kOn), "0000");
  EXPECT_EQ(h.session.data.records[1], SwitchRecord{});
}

TEST(EditorsSwitchTableEditor, FKeepsTablesNotReachedAndRebuildsVisitedOnes) {
  Harness h;
  auto& d = h.session.data;
  for (int t = 0; t < 4; ++t) {
    d.records[t] = record_of({0x06, 0x10, 0, 0x06, 0x20, 0});
    d.records[t][40] = 0x55;  // cycle 7, from a file
  }
  const auto records = d.records;
  press(h, keys::kSpace, 8);  // table 1 walked through unchanged
  h.key(keys::kSpace);        // table 2, cycle 1 ON
  h.key("F");
  EXPECT_EQ(start_editor(h), Ended::kReturned);
  EXPECT_EQ(d.records[0], record_of({0x06, 0x10, 0, 0x06, 0x20, 0}));
  EXPECT_EQ(d.records[1], SwitchRecord{});
  EXPECT_EQ(d.records[2], records[2]);
  EXPECT_EQ(d.records[3], records[3]);
  expect_times_equal_records(d);
}

TEST(EditorsSwitchTableEditor, OnItsOwnItRefusesEmptyData) {
  Harness h;
  h.session.data.block(5) = 1;  // a schedule but no changeover dates
  h.run([](Session& s) { switch_table_editor(s); });
  EXPECT_TRUE(
      h.has_text(23, 2, "WARNING!! NO BST/GMT DATE EXISTS IN MEMORY....get one or make one"));
  h.key(" ");
  EXPECT_EQ(h.wait(), Ended::kReturned);
  EXPECT_FALSE(h.screen.contains("SWITCH TABLE NUMBER"));
}

}  // namespace
}  // namespace lampcom
