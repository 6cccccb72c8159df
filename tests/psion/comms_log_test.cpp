// The comms log fetch (sub-menu 4 option 5) and the log viewer (main menu
// option 6).
#include "psion/comms_log.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/fakes/screen_dump.h"
#include "tests/psion/psion_fixture.h"

namespace lampcom {
namespace {

using testing::PsionHarness;

// Runs the program in-process with typed keys on one side and a serial peer on the other, and
// checks what a log fetch and the log viewer leave on screen, disc, wire and printer. A fetch test
// sets its options first and then calls attach, because the peer is built from the options as they
// stand at that moment; fetch then queues keys and time and runs the program. Tests that need a
// special answer set the serial peer themselves instead. The viewer tests start from LOG files
// which their fixture writes, so they need no link at all.
constexpr DateTime kJune15At1523{1991, 6, 15, 15, 23, 0, 0};

// Gives one byte for each character and adds no closing zero. A literal passed here becomes a view
// that ends at its first NUL, so an expected text must not hold one.
std::vector<std::uint8_t> bytes_of(std::string_view text) {
  return {text.begin(), text.end()};
}

// Sub-menu 4, option 5, both notices read; the log then flows.
void fetch(PsionHarness& p) {
  // The two blanks each dismiss one notice. With fewer of them the program would still be standing
  // at a notice and no log would be asked for.
  p.h.type("x45  ");
  // Time is queued behind the keys, before the program starts. The minute also lets the tests with
  // a silent or endless Psion reach the point where the fetch gives up by itself.
  p.h.idle(std::chrono::minutes(1));
  p.h.run_program();
}

// October is the case that tells a hex month from a decimal one: month 10 becomes A, and 3, 9 and
// 5 are each filled to two digits, which gives PA030905.
TEST(CommsLogFetch, TheNameComesFromThePcsDateAndTime) {
  struct Case {
    DateTime when;
    const char* name;
  };
  for (const auto& c :
       {Case{kJune15At1523, "P6151523.LOG"}, Case{{1991, 10, 3, 9, 5, 0, 0}, "PA030905.LOG"}}) {
    PsionHarness p(c.when);
    p.attach();
    // One blank only: the first notice is gone and the second, which carries the name, is still on
    // the screen when the program stops for a key.
    p.h.type("x45 ");
    p.h.run_program();
    EXPECT_TRUE(p.h.has_text(18, 10, std::string("The logfile will be stored as  ") + c.name))
        << c.name;
  }
}

TEST(CommsLogFetch, TheNoticesBeforeTheFetch) {
  PsionHarness p(kJune15At1523);
  p.attach();
  p.h.type("x45");
  p.h.run_program();
  EXPECT_SCREEN(p.h.screen, "psion_log_intro");
  p.h.type(" ");
  p.h.wait();
  EXPECT_TRUE(
      p.h.has_text(15, 10, " The transmission can be halted by pressing ON/CLEAR on the PSION   "));
  EXPECT_TRUE(p.h.has_text(16, 10, " and any key on the IBM PC"));
}

// The peer's lines end in a bare CR and the file's in CR LF. ENDOFPLOG is stored as the last line
// without a line end, and the byte 1A follows it directly.
TEST(CommsLogFetch, ATwoLineLogIsSavedWithCrLfEndofplogAndTheEndMark) {
  PsionHarness p(kJune15At1523);
  p.options.log_text = "SITE 1 OK\rSITE 2 NEW DATA\r";
  p.attach();
  fetch(p);
  EXPECT_TRUE(p.h.has_text(19, 25, "   The LOG FILE has been saved as .... P6151523.LOG"));
  EXPECT_EQ(p.h.colour(19, 25), kBlackOnGreen);
  // Column 54 of row 24 is where PRESS ANY KEY TO CONTINUE begins.
  EXPECT_EQ(p.h.colour(24, 54), kBlackOnGreen);
  EXPECT_EQ(p.h.dir.read("P6151523.LOG"),
            bytes_of("SITE 1 OK\r\nSITE 2 NEW DATA\r\nENDOFPLOG\x1A"));
  EXPECT_TRUE(p.h.screen.contains("SITE 2 NEW DATA"));
  // Ten H are the link check and ten L the request for the log. Nothing else is sent, so the log
  // is taken without any acknowledgement.
  EXPECT_EQ(p.wire(), "HHHHHHHHHHLLLLLLLLLL");
  EXPECT_FALSE(p.h.serial.is_open);
  ASSERT_FALSE(p.h.speaker.tones.empty());
  EXPECT_EQ(p.h.speaker.tones.back().front().hz, 900);
}

TEST(CommsLogFetch, OnAFullDiscTheLogIsKeptAsideAndNeverSaidToBeSaved) {
  PsionHarness p(kJune15At1523);
  p.options.log_text = "SITE 1 OK\rSITE 2 NEW DATA\r";
  // Zero makes the very first byte written to the disc fail. It is set before the fetch so that
  // the failure meets the log file itself.
  p.h.disc.fail_writes_after(0);
  p.attach();
  fetch(p);
  EXPECT_FALSE(p.h.was_shown("has been saved")) << p.h.dump();
  EXPECT_TRUE(p.h.has_text(19, 25, "   The LOG FILE could not be saved as P6151523.LOG"))
      << p.h.dump();
  EXPECT_TRUE(p.h.has_text(21, 10, " cannot write P6151523.LOG: No space left on device"))
      << p.h.dump();
  // No empty LOG file that looks like a saved one.
  EXPECT_EQ(p.h.dir.names(), std::vector<std::string>{});
  // Kept in a folder of its own in the temporary directory, its path shown.
  const auto folders = p.h.aside.names();
  // An assertion that ends the test, since folders[0] below would be read from an empty vector if
  // nothing had been kept.
  ASSERT_EQ(folders.size(), 1u);
  const std::string kept = (p.h.aside.path() / folders[0] / "P6151523.LOG").string();
  EXPECT_TRUE(p.h.has_text(22, 10, " It has been kept in the temporary directory as"))
      << p.h.dump();
  EXPECT_EQ(p.h.text(23, 1, static_cast<int>(kept.size())), kept.substr(0, 79)) << p.h.dump();
  EXPECT_EQ(p.h.aside.read(folders[0] + "/P6151523.LOG"),
            bytes_of("SITE 1 OK\r\nSITE 2 NEW DATA\r\nENDOFPLOG\x1A"));
}

// Both places are closed to the log here, the working disc and the temporary directory, so the
// received text exists only in memory until a name works. The prompt therefore has to come back
// after each failure.
TEST(CommsLogFetch, WithNowhereToKeepItTheLogWaitsForANameTheDiscTakes) {
  PsionHarness p(kJune15At1523);
  p.options.log_text = "SITE 1 OK\rSITE 2 NEW DATA\r";
  p.h.disc.fail_writes_after(0);
  std::filesystem::remove_all(p.h.aside.path());
  p.attach();
  fetch(p);
  EXPECT_FALSE(p.h.was_shown("has been saved")) << p.h.dump();
  EXPECT_TRUE(p.h.has_text(23, 1, " GIVE ANOTHER NAME FOR THE LOG FILE, or RETURN to lose it"))
      << p.h.dump();
  // Still full: the name is refused and asked for again.
  p.h.type("FIRST.LOG\r");
  p.h.wait();
  EXPECT_TRUE(p.h.has_text(22, 10, " cannot write FIRST.LOG: No space left on device"))
      << p.h.dump();
  // Lifts the failure between the two names, so the same text that FIRST.LOG could not take goes
  // out whole under SECOND.LOG.
  p.h.disc.fail_writes_after(std::nullopt);
  p.h.type("SECOND.LOG\r");
  p.h.wait();
  EXPECT_TRUE(p.h.has_text(22, 10, " It has been kept as SECOND.LOG")) << p.h.dump();
  EXPECT_EQ(p.h.dir.read("SECOND.LOG"), bytes_of("SITE 1 OK\r\nSITE 2 NEW DATA\r\nENDOFPLOG\x1A"));
  // The refused first name must leave no file behind, not even an empty one.
  EXPECT_EQ(p.h.dir.names(), std::vector<std::string>{"SECOND.LOG"});
}

// A log with a single line counts as no log: the message says so and the file is absent
// afterwards. Compare the next test, where not even one line arrives and yet a file remains.
TEST(CommsLogFetch, AOneLineLogLeavesNoFile) {
  PsionHarness p(kJune15At1523);
  p.options.log_text = "NO NEW VISITS\r";
  p.attach();
  fetch(p);
  EXPECT_TRUE(p.h.has_text(19, 25, "  NO LOG FILE TO TRANSFER             "));
  EXPECT_FALSE(p.h.dir.exists("P6151523.LOG"));
}

// The peer returns ten H to whatever is written, so the request for the log is met by ten H as
// well, and the fetch still goes on to wait for text.
TEST(CommsLogFetch, AKeyBeforeAnyByteLeavesOnlyTheEndMark) {
  PsionHarness p(kJune15At1523);
  // ORGCOM answers the link check and the request, then sends nothing.
  p.h.serial.peer = [](std::span<const std::uint8_t>) { return bytes_of("HHHHHHHHHH"); };
  p.h.type("x45  ");
  // Places three seconds between the notices and the key, so that k reaches the program while it
  // waits for the log and is not taken as an answer to a notice.
  p.h.idle(std::chrono::seconds(3));
  p.h.type("k");
  p.h.run_program();
  EXPECT_TRUE(p.h.has_text(19, 25, "   The LOG FILE has been saved as .... P6151523.LOG"));
  EXPECT_EQ(p.h.dir.read("P6151523.LOG"), bytes_of("\x1A"));
}

// The name holds no seconds, so two fetches within one minute want the same file. The second must
// stop before it writes anything.
TEST(CommsLogFetch, AnEarlierLogOfTheSameMinuteIsLeftAsItWas) {
  PsionHarness p(kJune15At1523);
  p.h.dir.write("P6151523.LOG", std::string("FIRST USER'S LOG\r\nENDOFPLOG\x1A"));
  p.attach();
  fetch(p);
  EXPECT_TRUE(p.h.has_text(20, 10, "P6151523.LOG exists already: fetch again in a minute"));
  EXPECT_EQ(p.h.dir.read("P6151523.LOG"), bytes_of("FIRST USER'S LOG\r\nENDOFPLOG\x1A"));
  // Only the link check went out. The request was never sent, so the Psion is not asked for a log
  // that could not be stored.
  EXPECT_EQ(p.wire(), "HHHHHHHHHH");
}

// The peer echoes everything except the request, which it answers with ten other characters. The
// LOG file is there although no log text came, and it has no end mark, unlike the file left by a
// key.
TEST(CommsLogFetch, APsionThatRefusesLeavesTheEmptyFileAndNoMessage) {
  PsionHarness p(kJune15At1523);
  p.h.serial.peer = [](std::span<const std::uint8_t> bytes) {
    const std::string sent(bytes.begin(), bytes.end());
    return bytes_of(sent == "LLLLLLLLLL" ? "NO LOG YET" : sent);
  };
  fetch(p);
  EXPECT_TRUE(p.h.screen.contains("OPTION No.4 menu links you to the PSION LZ"));
  EXPECT_TRUE(p.h.dir.exists("P6151523.LOG"));
  EXPECT_TRUE(p.h.dir.read("P6151523.LOG").empty());
}

TEST(CommsLogFetch, ALogThatNeverEndsIsStoppedAndKept) {
  PsionHarness p(kJune15At1523);
  p.options.faults.endless_log = true;
  // 102400 bytes, more than the 65536 at which the fetch stops, so the limit is reached.
  p.options.endless_chunk = 100 * 1024;
  p.attach();
  fetch(p);
  EXPECT_TRUE(p.h.screen.contains("The PSION did not end its log: stopped after 65536 bytes"));
  // The limit counts received bytes only; the end mark comes on top, which makes 65537.
  EXPECT_EQ(p.h.dir.read("P6151523.LOG").size(), 65536u + 1);
}

// The closing messages were written over the last lines of a long log.
TEST(CommsLogFetch, TheClosingMessagesStandBelowTheLogText) {
  struct Case {
    const char* what;
    bool endless;
    std::vector<int> message_rows;
  };
  // The endless log needs a second message row, because the notice about the stop stands below the
  // one about saving.
  const Case cases[] = {{"thirty lines", false, {19}}, {"endless", true, {19, 20}}};
  for (const auto& c : cases) {
    PsionHarness p(kJune15At1523);
    std::string log;
    // Thirty lines, SITE 101 to SITE 130, are more than the screen has rows, so the text must
    // scroll before the messages appear.
    for (int i = 1; i <= 30; ++i) log += "SITE " + std::to_string(100 + i) + " VISITED\r";
    p.options.log_text = log;
    p.options.faults.endless_log = c.endless;
    p.options.endless_chunk = 100 * 1024;
    p.attach();
    fetch(p);
    ASSERT_TRUE(p.h.has_text(19, 25, "   The LOG FILE has been saved as .... P6151523.LOG"))
        << c.what << "\n"
        << p.h.dump();
    if (c.endless) {
      EXPECT_TRUE(p.h.has_text(20, 10, " The PSION did not end its log: stopped after 65536"));
    } else {
      EXPECT_TRUE(p.h.has_text(16, 1, "ENDOFPLOG")) << p.h.dump();
      EXPECT_TRUE(p.h.has_text(15, 1, "SITE 130 VISITED")) << p.h.dump();
    }
    // Text in row 16 shows that the log comes right down to the edge of the message area. Without
    // this, a cleared screen would pass the checks on the rows below.
    EXPECT_NE(p.h.text(16).find_first_not_of(' '), std::string::npos) << c.what;
    for (int row = 17; row <= 24; ++row) {
      std::string expected(80, ' ');
      // Offset 53 counts from zero, so the 25 characters fill columns 54 to 78.
      if (row == 24) expected.replace(53, 25, "PRESS ANY KEY TO CONTINUE");
      std::string shown = p.h.text(row);
      if (std::find(c.message_rows.begin(), c.message_rows.end(), row) != c.message_rows.end())
        continue;
      EXPECT_EQ(shown, expected) << c.what << " row " << row;
    }
    // The loop skips the message rows, so the part of row 19 left of the message is checked here
    // for remains of the log.
    EXPECT_EQ(p.h.text(19, 1, 24), std::string(24, ' ')) << c.what;
  }
}

// Differs from the refusal above: no answer at all to the request brings a message, where a wrong
// answer brings none.
TEST(CommsLogFetch, ASilentPsionEndsWithAMessage) {
  PsionHarness p(kJune15At1523);
  p.h.serial.peer = [](std::span<const std::uint8_t> bytes) {
    const std::string sent(bytes.begin(), bytes.end());
    return bytes_of(sent == "LLLLLLLLLL" ? "" : sent);
  };
  fetch(p);
  EXPECT_TRUE(p.h.screen.contains("has not answered the request for its log"));
  EXPECT_TRUE(p.h.has_text(21, 1, "Aborting COMMS activity and returning to PSION menu"));
}

// Main menu option 6 with LOG files already on disc.
class LogViewer : public ::testing::Test {
 protected:
  // Day 10 gives P6101000.LOG, with the day used again as the hour, up to P6202000.LOG for day 20:
  // eleven names. TEST.191 lies beside them as a file of another kind.
  void SetUp() override {
    for (int day = 10; day <= 20; ++day)
      p.h.dir.write("P6" + std::to_string(day) + std::to_string(day) + "00.LOG",
                    std::string("LINE ONE\r\nLINE TWO\r\nENDOFPLOG\x1A"));
    p.h.dir.write("TEST.191", testing::control_file(1, 9, 91));
  }
  PsionHarness p;
};

// Each name takes 12 characters and 4 blanks, so five fill the 80 columns and the fifth starts at
// column 65.
TEST_F(LogViewer, ElevenLogFilesShowAsFiveFiveAndOne) {
  p.h.type("x6");
  p.h.run_program();
  EXPECT_TRUE(p.h.has_text(1, 15, "       These are the LOG FILES  on YOUR disc        "));
  EXPECT_EQ(p.h.text(2),
            "P6101000.LOG    P6111100.LOG    P6121200.LOG    P6131300.LOG    "
            "P6141400.LOG    ");
  EXPECT_TRUE(p.h.has_text(3, 65, "P6191900.LOG"));
  EXPECT_TRUE(p.h.has_text(4, 1, "P6202000.LOG    "));
  EXPECT_TRUE(p.h.has_text(22, 12, "GIVE THE NAME OF THE LOG FILE (WITH extension)  "));
  EXPECT_SCREEN(p.h.screen, "psion_log_viewer");
  // Making the list must not leave an index file, which would itself end in LOG.
  EXPECT_FALSE(p.h.dir.exists("INDEX.LOG"));
}

TEST_F(LogViewer, ReturnAloneGoesBackToTheMainMenu) {
  p.h.type("x6\r");
  p.h.run_program();
  EXPECT_TRUE(p.h.has_text(1, 30, "THIS IS THE MAIN MENU"));
}

// The name is typed in small letters and reaches both the prompt and the viewer in capitals.
TEST_F(LogViewer, VStartsTheViewerWithTheNameAsItsOneArgument) {
  p.h.type("x6p6101000.log\r");
  p.h.run_program();
  EXPECT_TRUE(p.h.has_text(22, 12, "   Press V or P  to View or Print the file P6101000.LOG"));
  EXPECT_TRUE(p.h.has_text(24, 12, "         PRESS  ANY OTHER KEY TO EXIT THIS MENU        "));
  p.h.type("v");
  p.h.wait();
  ASSERT_EQ(p.h.commands.calls.size(), 1u);
  EXPECT_EQ(p.h.commands.calls[0].program, "T");
  EXPECT_EQ(p.h.commands.calls[0].args, (std::vector<std::string>{"P6101000.LOG"}));
  EXPECT_TRUE(p.h.has_text(1, 30, "THIS IS THE MAIN MENU"));
}

// The printer gets lines without their CR LF, and the byte 1A ends the text without being printed.
TEST_F(LogViewer, PPrintsTheLinesUpToTheEndMark) {
  p.h.type("x6P6101000.LOG\rp");
  p.h.run_program();
  EXPECT_EQ(p.h.printer.lines, (std::vector<std::string>{"LINE ONE", "LINE TWO", "ENDOFPLOG"}));
  EXPECT_TRUE(p.h.commands.calls.empty());
}

TEST_F(LogViewer, ANameThatLeavesTheDirectoryIsNeitherViewedNorPrinted) {
  for (const char* key : {"v", "p"}) {
    // A fresh harness for each key, since the first run has already used up its program.
    PsionHarness q;
    q.h.type(std::string("x6../P6101000.LOG\r") + key);
    q.h.run_program();
    EXPECT_TRUE(q.h.commands.calls.empty()) << key;
    EXPECT_TRUE(q.h.printer.lines.empty()) << key;
    EXPECT_TRUE(q.h.screen.contains("filename error")) << key << "\n" << q.h.dump();
  }
}

// The semicolon and the blank stay inside one argument, so nothing splits the name or runs a part
// of it. The viewer is started even though no such file exists.
TEST_F(LogViewer, AShellCommandInTheNameIsOnlyAName) {
  p.h.type("x6;TOUCH X\rv");
  p.h.run_program();
  ASSERT_EQ(p.h.commands.calls.size(), 1u);
  EXPECT_EQ(p.h.commands.calls[0].args, (std::vector<std::string>{";TOUCH X"}));
}

}  // namespace
}  // namespace lampcom
