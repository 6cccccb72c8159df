// The two cursor-key entries: the date and the time.
#include "editors/date_entry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "editors/editor_state.h"
#include "tests/editors/editor_keys.h"
#include "tests/fakes/harness.h"

namespace lampcom {
namespace {

using testing::Ended;
using testing::Harness;
using testing::press;

// One date entry from `start` with the keys, taken over with RETURN.
std::string after_keys(const std::string& start, const std::vector<std::string>& ks) {
  // The keys are queued before the entry starts, and RETURN goes last so that the entry ends by
  // itself once it has taken the others.
  Harness h;
  h.session.state.working_date_text = start;
  for (const auto& k : ks) h.key(k);
  h.key(keys::kReturn);
  DateOutcome outcome{};
  EXPECT_EQ(h.run([&](Session& s) { outcome = date_entry(s, true); }), Ended::kReturned);
  EXPECT_EQ(outcome, DateOutcome::kAccepted);
  return h.session.state.working_date_text;
}

// Up and Down move the day and wrap within the month: Up on 31:01:97 gives 01:01:97. Left and
// Right move the month and lower the day to fit, so 31 January becomes 28 February in 97 but 29 in
// the leap year 96. The two-digit year runs from 99 on to 00 and back, while January 80 is the
// lower end, where Left changes nothing.
TEST(EditorsDateEntry, CursorKeysAcrossMonthAndYearEnds) {
  struct Case {
    const char* start;
    std::vector<std::string> keys;
    const char* result;
  } cases[] = {
      {"31:01:97", {keys::kUp}, "01:01:97"},
      {"01:03:96", {keys::kDown}, "31:03:96"},
      {"31:01:97", {keys::kRight}, "28:02:97"},
      {"31:01:96", {keys::kRight}, "29:02:96"},
      {"15:12:99", {keys::kRight}, "15:01:00"},
      {"31:03:97", {keys::kLeft}, "28:02:97"},
      {"15:01:00", {keys::kLeft}, "15:12:99"},
      {"20:01:80", {keys::kLeft}, "20:01:80"},
      {"01:02:80", {keys::kLeft, keys::kLeft, keys::kLeft}, "01:01:80"},
      // The day stays lowered once a short month has been passed.
      {"31:01:97", {keys::kRight, keys::kRight}, "28:03:97"},
      // Q and H mean nothing here; other keys are ignored.
      {"05:09:94", {"q", "H", "x", keys::kBackspace}, "05:09:94"},
  };
  // The start date labels a failure, since all the cases share this one line.
  for (const auto& c : cases) EXPECT_EQ(after_keys(c.start, c.keys), c.result) << c.start;
}

TEST(EditorsDateEntry, TheBoxFollowsEveryPressAndTheEndingKeysGiveTheOutcome) {
  Harness h;
  h.session.state.working_date_text = "30:12:99";
  // Two presses take 30 to 31 and then round to 01, with no ending key queued. The first run
  // therefore leaves the entry waiting, and the box can be examined while it is open.
  h.keys({keys::kUp, keys::kUp});
  DateOutcome outcome{};
  h.run([&](Session& s) { outcome = date_entry(s, true); });
  EXPECT_TRUE(h.has_text(17, 53, "\xC9" + std::string(22, '\xCD') + "\xBB"));
  EXPECT_TRUE(h.has_text(18, 55, "ADVANCE/RETARD DATE "));
  EXPECT_TRUE(h.has_text(20, 55, "    DD MM YY        "));
  EXPECT_TRUE(h.has_text(21, 55, "    01:12:99       "));
  EXPECT_EQ(h.colour(21, 59), kBlackOnWhite);
  EXPECT_EQ(h.colour(18, 55), kBlackOnGreen);
  h.key("e");
  // This finishes the entry begun above, which still writes to the captured outcome, so that
  // variable has to outlive the first run.
  EXPECT_EQ(h.wait(), Ended::kReturned);
  EXPECT_EQ(outcome, DateOutcome::kChange);
  EXPECT_EQ(h.session.state.date_entry_exit_flag, 1);
  EXPECT_EQ(h.session.state.working_date_text, "01:12:99");

  // Each ending key is queued before its run, as a new entry would otherwise wait for one.
  for (const char* key : {"F", "f"}) {
    h.key(key);
    h.run([&](Session& s) { outcome = date_entry(s, true); });
    EXPECT_EQ(outcome, DateOutcome::kFinish);
  }
  h.key(keys::kSpace);
  h.run([&](Session& s) { outcome = date_entry(s, true); });
  EXPECT_EQ(outcome, DateOutcome::kAccepted);
}

// With false the text is only split into day, month and year. 31:02:95 shows that the day is not
// lowered to fit February here, unlike after a month key.
TEST(EditorsDateEntry, ParseOnlyRewritesTheTextAndWaitsForNoKey) {
  Harness h;
  h.session.state.working_date_text = "31:02:95";
  // Compared with the dump at the end, this shows that parsing draws nothing.
  const auto before = h.dump();
  DateOutcome outcome{};
  EXPECT_EQ(h.run([&](Session& s) { outcome = date_entry(s, false); }), Ended::kReturned);
  EXPECT_EQ(outcome, DateOutcome::kAccepted);
  EXPECT_EQ(h.session.state.working_date_text, "31:02:95");
  EXPECT_EQ(editor_state(h.session).working_day, 31);
  EXPECT_EQ(editor_state(h.session).working_month, 2);
  EXPECT_EQ(editor_state(h.session).working_year, 95);
  EXPECT_EQ(h.keyboard.reads(), 0u);
  EXPECT_EQ(h.dump(), before);
}

// One time entry with the keys; returns the time shown when it ended.
std::string time_after(Harness& h, const std::vector<std::string>& ks) {
  // The harness comes from the caller, so successive calls can share one session and its held
  // time.
  for (const auto& k : ks) h.key(k);
  h.key(keys::kReturn);
  std::string ended_by;
  EXPECT_EQ(h.run([&](Session& s) { ended_by = time_entry(s); }), Ended::kReturned);
  // Getting RETURN back shows that none of the earlier keys ended the entry.
  EXPECT_EQ(ended_by, keys::kReturn);
  return h.session.state.working_time_text;
}

// Minutes wrap without carrying into the hour: 10:59 and Up gives 10:00. Hours wrap past midnight:
// 1, 0, 23 for two Lefts.
TEST(EditorsTimeEntry, CursorKeysWrapWithinTheHourAndTheDay) {
  struct Case {
    int hour, minute;
    std::vector<std::string> keys;
    const char* result;
  } cases[] = {
      {10, 59, {keys::kUp}, "10:00"},
      {10, 0, {keys::kDown}, "10:59"},
      {1, 30, {keys::kLeft, keys::kLeft}, "23:30"},
      {23, 15, {keys::kRight}, "00:15"},
      {12, 0, {"q", "h", keys::kBackspace}, "12:00"},
  };
  for (const auto& c : cases) {
    // A new harness for each case keeps the held time of one from reaching the next.
    Harness h;
    editor_state(h.session).held_hour = c.hour;
    editor_state(h.session).held_minute = c.minute;
    EXPECT_EQ(time_after(h, c.keys), c.result) << c.hour << ":" << c.minute;
  }
}

// From 00:30 Left goes to 23:30, and the next entry's Right returns to 00:30. That leaves the held
// hour at 0, so the third entry takes the clock's 14:05 instead of going on from 00:30.
TEST(EditorsTimeEntry, StartsAtTheClockAndAgainAfterLeavingAtHourZero) {
  Harness h(DateTime{2026, 1, 1, 0, 30, 0, 0});
  EXPECT_EQ(time_after(h, {keys::kLeft}), "23:30");
  // The next entry goes on from the time shown.
  EXPECT_EQ(time_after(h, {keys::kRight}), "00:30");
  h.clock.set(DateTime{2026, 1, 1, 14, 5, 0, 0});
  EXPECT_EQ(time_after(h, {}), "14:05");
  EXPECT_TRUE(h.has_text(18, 55, "ADVANCE/RETARD TIME "));
  EXPECT_TRUE(h.has_text(20, 55, "      HH MM         "));
  EXPECT_TRUE(h.has_text(21, 55, "      14:05       "));
  EXPECT_TRUE(h.has_text(24, 1, " The DATA FILE is called.........NAMELESS.   "));
}

TEST(EditorsTimeEntry, ReturnsTheKeyThatEndedIt) {
  for (const std::string key : {" ", "E", "e", "F", "f"}) {
    // A fresh session makes every pass start at 10:30; "x" is ignored and one Up gives 10:31,
    // whichever key ends it.
    Harness h;
    h.keys({"x", keys::kUp, key});
    std::string ended_by;
    h.run([&](Session& s) { ended_by = time_entry(s); });
    EXPECT_EQ(ended_by, key);
    EXPECT_EQ(h.session.state.working_time_text, "10:31");
  }
}

}  // namespace
}  // namespace lampcom
