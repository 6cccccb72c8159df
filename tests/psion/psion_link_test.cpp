// The link check with its failure box, and the configuration query.
#include "psion/psion_link.h"

#include <gtest/gtest.h>

#include "tests/fakes/screen_dump.h"
#include "tests/psion/psion_fixture.h"

namespace lampcom {
namespace {

using testing::Ended;
using testing::PsionHarness;

// Checks the two exchanges that come before a transfer: ten H, which the Psion must echo, and ten
// B, which it answers with its configuration. Some tests call the function directly inside a
// session, others type their way through sub-menu 4 to see where a failure leads. When the code
// under test stops for a key, control returns to the test, which can look at the screen, type more
// and go on with wait. Faults are set in the options before attach, since the peer takes them over
// there.
struct EchoCase {
  const char* what;
  std::string answer;  // what the Psion sends to "HHHHHHHHHH"
  bool passes;
};

// Two echoes pass because the last ten are right, and a good echo followed by ten X fails for the
// same reason. The endless line fails although every character is an H, so matching bytes are not
// enough: the line must also fall quiet.
TEST(PsionLinkCheck, TheLastGroupOfTenWithinTheWindowCounts) {
  const EchoCase cases[] = {
      {"one echo", "HHHHHHHHHH", true},
      {"two echoes", "HHHHHHHHHHHHHHHHHHHH", true},
      {"silence", "", false},
      {"a wrong answer", "HHHHHHHHHX", false},
      {"a good echo followed by a wrong one", "HHHHHHHHHHXXXXXXXXXX", false},
      {"an echo cut short", "HHHHH", false},
      {"a line that never stops", std::string(10 * 1000, 'H'), false},
  };
  for (const auto& c : cases) {
    PsionHarness p;
    p.h.serial.peer = [&](std::span<const std::uint8_t>) { return testing::wire_bytes(c.answer); };
    bool passed = false;
    p.h.run([&](Session& s) { passed = psion_link_check(s); });
    EXPECT_EQ(passed, c.passes) << c.what;
    // Ten H and no more, so a failed check is not tried again on its own.
    EXPECT_EQ(p.wire(), "HHHHHHHHHH") << c.what;
    // The box must appear exactly when the check fails.
    EXPECT_EQ(p.h.screen.contains("The RS232C link to the PSION has not been correctly set up"),
              !c.passes)
        << c.what;
  }
}

TEST(PsionLinkCheck, SilenceFailsWhateverAnEarlierCheckReceived) {
  PsionHarness p;
  p.attach();
  // The key for the failure box of the second check, which would otherwise not return.
  p.h.type("x");
  // The second flag starts as true, so the false expected below can only come from the check
  // itself and not from a call that never finished.
  bool first = false, second = true;
  p.h.run([&](Session& s) {
    first = psion_link_check(s);
    p.options.faults.silent = true;
    // A new peer is needed for the changed option to count. It is put on the line inside the
    // session, between the two checks, so that anything kept from the first echo would show.
    p.attach();
    second = psion_link_check(s);
  });
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
}

TEST(PsionLinkCheck, TheFailureBoxAndTheKeyThatDismissesIt) {
  PsionHarness p;
  p.options.faults.silent = true;
  p.attach();
  p.h.type("x41");
  p.h.run_program();
  EXPECT_SCREEN(p.h.screen, "psion_link_failure");
  EXPECT_EQ(p.h.colour(18, 9), kWhiteOnBlack);
  // A key other than 1 to 5 leads back to sub-menu 4.
  p.h.type("z");
  p.h.wait();
  EXPECT_TRUE(p.h.screen.contains("OPTION No.4 menu links you to the PSION LZ"));
  EXPECT_FALSE(p.h.screen.contains("The RS232C link"));
  // While the menu waits the port is given back, lock and all.
  EXPECT_FALSE(p.h.serial.is_open);
  // 4 lists the PC's own files and sends nothing.
  p.h.serial.written.clear();
  p.h.type("4");
  p.h.wait();
  EXPECT_TRUE(p.h.screen.contains("These are the CONTROL DATA FILES and partial files"));
  EXPECT_TRUE(p.h.serial.written.empty());
}

// A port that fails to open is reported with the same box as a silent Psion and does not end the
// program.
TEST(PsionLinkCheck, APortThatCannotBeOpenedIsALinkNotSetUp) {
  PsionHarness p;
  p.h.serial.fail_open = true;
  p.h.type("x43");
  p.h.run_program();
  EXPECT_TRUE(p.h.screen.contains("Check that RS232C cable is correctly plugged in."));
}

TEST(PsionConfigurationQuery, OnlyAOrBAnswersThePakPrompt) {
  PsionHarness p;
  // Five files on A with room for 3, three on B with room for 12.
  p.options.configuration = "130205030312";
  p.attach();
  // The first three keys are not accepted and leave the prompt standing. The small b is taken and
  // comes back as "B:".
  p.h.keys({"x", "1", keys::kReturn, "b"});
  // Declared outside the session because it is filled only when the query returns, which is after
  // the box has been dismissed further down.
  PsionConfiguration config;
  p.h.run([&](Session& s) {
    orgcom::Link link(s.platform.serial, s.platform.clock);
    config = psion_configuration_query(s, link);
  });
  // The query is called directly, so no link check precedes its ten B.
  EXPECT_EQ(p.wire(), "BBBBBBBBBB");
  EXPECT_TRUE(p.h.was_shown(16, 1, " Please give the PAK  on the PSION which you wish to use"));
  EXPECT_SCREEN(p.h.screen, "psion_configuration_lz64");
  EXPECT_TRUE(p.h.has_text(18, 11, "LZ64 with  16K PAK in slot B: Grand total of 8  files"));
  EXPECT_TRUE(p.h.has_text(20, 11, "PAK A: has  5  files with room for  3  more"));
  EXPECT_TRUE(p.h.has_text(22, 11, "PAK B: has  3  files with room for  12  more"));
  p.h.type(" ");
  // Only now has the query returned and config been assigned; reading it before this point would
  // give its initial values.
  EXPECT_EQ(p.h.wait(), Ended::kReturned);
  EXPECT_EQ(config.pak_text, "B:");
  EXPECT_EQ(config.reply.pak_b_size, 2);
  EXPECT_FALSE(p.h.screen.contains("PAK A: has"));
}

// The total is the sum of both PAKs, here 0 and 5, and does not come from a field of its own.
TEST(PsionConfigurationQuery, TheReplyIsReadFieldByField) {
  // 13 02 00 05 03 12: no file on A with room for 3, five on B with room
  // for 12.
  PsionHarness p;
  p.options.configuration = "130200050312";
  p.attach();
  p.h.type("a");
  p.h.run([](Session& s) {
    orgcom::Link link(s.platform.serial, s.platform.clock);
    psion_configuration_query(s, link);
  });
  EXPECT_TRUE(p.h.has_text(18, 11, "LZ64 with  16K PAK in slot B: Grand total of 5  files"));
  EXPECT_TRUE(p.h.has_text(20, 11, "PAK A: has  0  files with room for  3  more"));
  EXPECT_TRUE(p.h.has_text(22, 11, "PAK B: has  5  files with room for  12  more"));
}

// The model text is filled to four characters, hence the three blanks before "with". The 4 files
// of B are shown and counted even though the slot is reported as empty, since each field is
// printed as it was received.
TEST(PsionConfigurationQuery, AnLzWithoutAPakInSlotB) {
  PsionHarness p;
  p.options.configuration = "050000040000";
  p.attach();
  p.h.type("a");
  p.h.run([](Session& s) {
    orgcom::Link link(s.platform.serial, s.platform.clock);
    psion_configuration_query(s, link);
  });
  EXPECT_TRUE(p.h.has_text(18, 11, "LZ   with   NO PAK in slot B: Grand total of 4  files"));
  EXPECT_TRUE(p.h.has_text(20, 11, "PAK A: has  0  files with room for  0  more"));
  EXPECT_TRUE(p.h.has_text(22, 11, "PAK B: has  4  files with room for  0  more"));
}

// Column 46 is the p of "please wait" and column 2 the C of "Checking": only the last two words
// change colour, the rest of the row stays as it is.
TEST(PsionConfigurationQuery, PleaseWaitChangesColourEverySecondUntilTheReply) {
  PsionHarness p;
  p.options.faults.quiet_config = true;
  p.attach();
  p.h.type("a");
  p.h.idle(std::chrono::milliseconds(1500));
  p.h.run([](Session& s) {
    orgcom::Link link(s.platform.serial, s.platform.clock);
    psion_configuration_query(s, link);
  });
  EXPECT_TRUE(p.h.was_shown(19, 1, " Checking the PSION organiser and its PAK(s),please wait"));
  EXPECT_EQ(p.h.colour(19, 46), kBlackOnWhite);
  EXPECT_EQ(p.h.colour(19, 2), kBlackOnGreen);
  // Moves from 1.5 to 2.5 seconds, past exactly one change, so the colour must be the other one of
  // the pair.
  p.h.idle(std::chrono::milliseconds(1000));
  p.h.wait();
  EXPECT_EQ(p.h.colour(19, 46), kBlackOnGreen);
}

// The link check is still answered here; only the query meets silence. Eleven seconds are enough
// for it to give up, while the key after 2.5 seconds ends it earlier, and the two endings differ
// in their message.
TEST(PsionConfigurationQuery, ASilentPsionEndsTheSendWithAMessageAndSubMenu4) {
  // Once in time, once with a key: never a wait for ever.
  for (bool with_key : {false, true}) {
    PsionHarness p;
    p.options.faults.quiet_config = true;
    p.attach();
    // The a answers the PAK prompt, so the query is really sent before the silence begins.
    p.h.type("x41a");
    if (with_key)
      p.h.idle(std::chrono::milliseconds(2500));
    else
      p.h.idle(std::chrono::seconds(11));
    if (with_key) p.h.type("k");
    p.h.run_program();
    EXPECT_TRUE(p.h.has_text(21, 1, "Aborting COMMS activity and returning to PSION menu"))
        << with_key;
    EXPECT_TRUE(p.h.screen.contains(with_key ? "ended with a key" : "has not answered"))
        << with_key;
    p.h.type(" ");
    p.h.wait();
    EXPECT_TRUE(p.h.screen.contains("OPTION No.4 menu links you to the PSION LZ")) << with_key;
  }
}

// Reached through option 3, which asks for the configuration as option 1 does. A partial reply
// must end the activity and not be shown as if the absent fields were 0.
TEST(PsionConfigurationQuery, AReplyCutShortEndsWithAMessage) {
  PsionHarness p;
  p.options.faults.short_reply = true;
  p.attach();
  p.h.type("x43a");
  p.h.run_program();
  EXPECT_TRUE(p.h.screen.contains("configuration reply was cut short"));
  EXPECT_TRUE(p.h.has_text(21, 1, "Aborting COMMS activity and returning to PSION menu"));
}

}  // namespace
}  // namespace lampcom
