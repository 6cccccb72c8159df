// Send, get and list through sub-menu 4, with ORGCOM behind the fake port.
#include "psion/psion_transfer.h"

#include <gtest/gtest.h>

#include "shell/recovery.h"
#include "tests/fakes/screen_dump.h"
#include "tests/psion/psion_fixture.h"

namespace lampcom {
namespace {

using testing::control_file;
using testing::PsionHarness;

// Each byte becomes one char, so zero bytes in the data stay in the string and do not end it.
std::string text_of(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// What the PC sends for one file after the send command has been answered.
std::string file_on_wire(const std::string& psion_name, const std::vector<std::uint8_t>& file) {
  // control_file() gives 583 bytes, of which the first 582 go out as data; 20 blanks and 0x1A
  // follow. The caller passes the name already padded, as in "TEST    .191", 12 characters, so one
  // file takes 10 + 12 + 582 + 20 + 1 = 625 bytes on the wire.
  return "1111111111" + psion_name + text_of({file.begin(), file.begin() + 582}) +
         std::string(20, ' ') + "\x1A";
}

// One bad name among good ones must not stop the send: the files before and after it arrive, the
// bad one is listed apart, and the message that all went well stays away.
TEST(PsionSend, ThreeNamesTheSecondAScheduleFile) {
  PsionHarness p;
  const auto test = control_file(1, 9, 91);
  const auto third = control_file(15, 11, 91);
  p.h.dir.write("TEST.191", test);
  // 393 bytes under another extension, so this is no control data file of 583 bytes. It must leave
  // no trace on the wire, which is why the expected bytes below hold two files only.
  p.h.dir.write("SCHED.SCH", std::vector<std::uint8_t>(393, 7));
  p.h.dir.write("THIRD.B91", third);
  p.attach();
  // In these keys 4 opens sub-menu 4, 1 chooses send and a names the PAK; the later tests use 2
  // for get and 3 for list.
  p.h.type("x41a ");
  // Each name ends with a return, and the empty name at the end closes the list. The names are
  // typed in small letters but must be found and shown in capitals.
  p.h.type("test.191\rsched.sch\rthird.b91\r\r");
  p.h.run_program();
  EXPECT_TRUE(
      p.h.has_text(1, 10, " TRANSFERRING FILES TO PSION LZ.......FILES TRANSFERRED AS BELOW "));
  EXPECT_TRUE(p.h.has_text(2, 17, "TEST.191   "));
  EXPECT_TRUE(p.h.has_text(2, 49, "THIRD.B91   "));
  EXPECT_TRUE(p.h.has_text(15, 10, " N.B.  THE FILES LISTED BELOW HAVE NOT BEEN TRANSFERRED "));
  EXPECT_TRUE(p.h.has_text(17, 1, "SCHED.SCH"));
  EXPECT_FALSE(p.h.screen.contains("All files successfully transferred"));
  EXPECT_SCREEN(p.h.screen, "psion_send_three");
  // The ten H and the ten A go out once, ahead of both files; the ten 1s are repeated for each
  // file.
  EXPECT_EQ(p.wire(), "HHHHHHHHHHAAAAAAAAAA" + file_on_wire("TEST    .191", test) +
                          file_on_wire("THIRD   .B91", third));
  // ORGCOM has both, byte for byte.
  EXPECT_EQ(p.paks.read("A/TEST.191"), test);
  // The blanks that pad the name on the wire are gone from the name ORGCOM stores.
  EXPECT_EQ(p.paks.read("A/THIRD.B91"), third);
  // The recovery stays set while the result waits for a key, and must be cleared once sub-menu 4
  // is back, or a later error would be handled as a Psion file error.
  EXPECT_EQ(p.h.session.recovery, Recovery::kPsionFile);
  p.h.type(" ");
  p.h.wait();
  EXPECT_EQ(p.h.session.recovery, Recovery::kNone);
  EXPECT_TRUE(p.h.screen.contains("OPTION No.4 menu links you to the PSION LZ"));
  EXPECT_FALSE(p.h.serial.is_open) << "the port is given back after the send";
}

// The times are read off the fake clock at the moment a write reaches the peer, so each difference
// covers just the waits between two writes, whatever the real speed of the test.
TEST(PsionSend, TheFixedWaitsAndOneCharacterTimeAfterEachByte) {
  PsionHarness p;
  p.h.dir.write("TEST.191", control_file(1, 9, 91));
  p.attach();
  // If a command never reaches the peer these stay at -1, and the differences below cannot come
  // out right by chance.
  std::chrono::milliseconds before_command{-1}, at_command{-1}, paused_at_command{-1};
  auto last_sleep = [&] { return p.h.clock.slept(); };
  // Takes the place of the peer that attach() set. It notes the clock first and then hands the
  // bytes on, so ORGCOM still answers as usual.
  p.h.serial.peer = [&](std::span<const std::uint8_t> bytes) {
    const std::string sent(bytes.begin(), bytes.end());
    if (sent == "AAAAAAAAAA") before_command = last_sleep();
    if (sent == "1111111111") {
      at_command = last_sleep();
      // Read as the send command arrives, so the 2 s ahead of it are outside the 5000 ms
      // difference checked below. The link's own total counts from the start of the run and takes
      // them in: 7000 ms.
      paused_at_command = p.h.clock.paused();
    }
    return p.peer->take(bytes);
  };
  p.h.type("x41a TEST.191\r\r");
  p.h.run_program();
  // The save tone's pause (100 ms) and 2 s before the command.
  EXPECT_EQ(at_command - before_command, std::chrono::milliseconds(100 + 2000));
  // 1 s before the name, 3 s before the data, 604 paced bytes (582 data
  // bytes, one pause more, 20 blanks and 0x1A) of 2083 us, and 1 s after.
  EXPECT_EQ(p.h.clock.slept() - at_command,
            std::chrono::milliseconds(1000 + 3000 + 604 * 2083 / 1000 + 1000));
  // The fixed waits are pauses, which tests of the real program may shorten;
  // the pace of the bytes is not.
  EXPECT_EQ(p.h.clock.paused() - paused_at_command, std::chrono::milliseconds(1000 + 3000 + 1000));
  // They are the link's kind; the save tone's silence is held for the operator.
  EXPECT_EQ(p.h.clock.paused(timing::PauseKind::kLink),
            std::chrono::milliseconds(2000 + 1000 + 3000 + 1000));
  EXPECT_EQ(p.h.clock.paused(timing::PauseKind::kHeld), timing::idle(timing::kSavePause));
  EXPECT_TRUE(p.h.has_text(23, 10, " All files successfully transferred"));
}

// The PAK is reported full in answer to the send command, so the wire ends with the first ten 1s:
// no name, no data, and no second command for MORE.191.
TEST(PsionSend, AFullPakOnTheFirstFileSendsNothing) {
  PsionHarness p;
  p.h.dir.write("TEST.191", control_file(1, 9, 91));
  p.h.dir.write("MORE.191", control_file(1, 9, 91));
  // Must be set before attach(), which builds the peer from the options.
  p.options.faults.pak_full = true;
  p.attach();
  p.h.type("x41a TEST.191\rMORE.191\r\r");
  p.h.run_program();
  EXPECT_TRUE(p.h.has_text(17, 1, "TEST.191"));
  EXPECT_TRUE(p.h.has_text(20, 1, "Your PSION PAK appears to be FULL"));
  EXPECT_FALSE(p.h.screen.contains("MORE.191   "));
  EXPECT_EQ(p.wire(), "HHHHHHHHHHAAAAAAAAAA1111111111");
}

TEST(PsionSend, NoFilesToAPakThatIsNotThere) {
  PsionHarness p;
  // The harness makes folders for both PAKs; taking B away is how a missing PAK is shown to the
  // program. The refusal must come before any name is asked for.
  std::filesystem::remove_all(p.paks.path() / "B");
  p.attach();
  p.h.type("x41b ");
  p.h.run_program();
  EXPECT_TRUE(p.h.has_text(14, 10, " YOU CAN'T SEND FILES TO A PACK THAT DOES NOT EXIST"));
  EXPECT_FALSE(p.h.screen.contains("Please give the name(s)"));
}

TEST(PsionSend, NamesThatAreNoFileOrLeaveTheDirectoryAreNotTransferred) {
  PsionHarness p;
  // The file is really there, one level above the working directory, so the name has to be refused
  // for its path and not because nothing was found.
  p.h.dir.write("../OUT.191", control_file(1, 9, 91));
  p.attach();
  p.h.type("x41a ABC\r../OUT.191\r\r");
  p.h.run_program();
  EXPECT_TRUE(p.h.has_text(17, 1, "ABC"));
  EXPECT_TRUE(p.h.has_text(17, 13, "../OUT.191"));
  // Looking for a file that is missing must not create it.
  EXPECT_FALSE(p.h.dir.exists("ABC"));
  // The link was set up, but no send command followed, since neither name was fit to send.
  EXPECT_EQ(p.wire(), "HHHHHHHHHHAAAAAAAAAA");
  // It lies beside the temporary directory and not in it, so the test has to remove it itself.
  std::filesystem::remove(p.h.dir.path().parent_path() / "OUT.191");
}

TEST(PsionSend, ThePromptAndTheTypedNamesLine) {
  PsionHarness p;
  p.attach();
  // There is no empty name at the end, so the program is left waiting at the prompt with both
  // names on row 24.
  p.h.type("x41b ONE.191\rTWO.191\r");
  p.h.run_program();
  EXPECT_TRUE(
      p.h.has_text(20, 5, "Please give the name(s) of the CONTROL DATA FILES   (WITH extension)"));
  EXPECT_TRUE(p.h.has_text(21, 5, " you wish to send to the PSION LZ  stored on PAK B"));
  EXPECT_TRUE(p.h.has_text(23, 1, "Press <RETURN> without a FILENAME to indicate end of list"));
  EXPECT_TRUE(p.h.has_text(24, 1, "ONE.191  TWO.191  "));
}

TEST(PsionSend, ATransferThatBreaksRunsThePsionFileRecovery) {
  PsionHarness p;
  p.h.dir.write("TEST.191", control_file(1, 9, 91));
  p.attach();
  // ORGCOM goes quiet after its go-ahead: the file is never confirmed.
  p.h.serial.peer = [&](std::span<const std::uint8_t> bytes) {
    auto out = p.peer->take(bytes);
    // Replies of ten H also come earlier and must get through, so the count of bytes written tells
    // them apart. The two openings, the command and the name make 10 + 10 + 10 + 12 = 42 bytes;
    // more than 600 is reached only within the file's 582 data bytes. From there on the reply is
    // dropped.
    if (out.size() == 10 && out[0] == 'H' && p.h.serial.written.size() > 600) out.clear();
    return out;
  };
  p.h.type("x41a TEST.191\r\r");
  p.h.run_program();
  EXPECT_TRUE(p.h.has_text(20, 10, "There has been a file creation/load error          "));
  EXPECT_TRUE(p.h.has_text(21, 1, "Aborting COMMS activity and returning to PSION menu"));
  // What failed, under the message, as the serial link recovery shows it.
  EXPECT_NE(p.h.text(22).find("the PSION did not confirm the file TEST    .191"), std::string::npos)
      << p.h.dump();
  p.h.type(" ");
  p.h.wait();
  EXPECT_TRUE(p.h.screen.contains("OPTION No.4 menu links you to the PSION LZ"));
}

// The Psion goes quiet after the query, and the port says not a byte came:
// in place of the step's own words, the device and its wait, then where the
// lead may be and the ports this PC has, on the rows above the key prompt.
// The record keeps the step's words. A note from the register keeps its row,
// and the advice under the reason gives way to it.
TEST(PsionBreaks, NotAByteBackNamesTheDeviceAndTheNextStep) {
  // The outcome need only be the start of the kept record's text, while the two rows are compared
  // with what the screen shows up to the key prompt.
  struct Case {
    const char* what;
    char option;
    std::vector<std::string> ports;
    std::string refused;  // the register's note
    std::string row23, row24;
    const char* outcome;
  };
  const std::string lead =
      " Is the lead on another port? LAMPCOM_COM1 or --com1 names the one to use";
  const std::string note = "Record not in LAMPCOM.DB (disk I/O error); kept in LAMPCOM.REG.txt";
  // The port in use, /dev/ttyS0, is left out of the row of ports, so when it is the only one the
  // row says that no other was found. With three ports to name, the row must stop after a whole
  // name and not run into the key prompt.
  const Case cases[] = {
      {"a list, through its own message",
       '3',
       {"/dev/ttyS0", "/dev/ttyUSB0"},
       "",
       lead,
       " Serial ports on this PC: /dev/ttyUSB0",
       "break: the PSION stopped in the middle of its list"},
      {"a send, through the file recovery",
       '1',
       {"/dev/ttyS0"},
       "",
       lead,
       " No other serial port found on this PC",
       "break: the PSION did not answer the send command"},
      {"more ports than the row holds before the key prompt",
       '3',
       {"/dev/ttyUSB0", "/dev/ttyUSB10", "/dev/ttyACM0"},
       "",
       lead,
       " Serial ports on this PC: /dev/ttyUSB0",
       "break: the PSION stopped"},
      {"a register note", '3', {"/dev/ttyUSB0"}, note, note, "", "break: the PSION stopped"},
  };
  for (const auto& c : cases) {
    PsionHarness p;
    p.h.dir.write("TEST.191", control_file(1, 9, 91));
    p.h.serial.ports = c.ports;
    p.h.serial.no_reply_device = "/dev/ttyS0";
    p.h.link_register.refuse = c.refused;
    std::string outcome;
    // Catches the outcome as the record is handed over, so it can be checked even in the case
    // where the register refuses the record.
    p.h.link_register.on_keep = [&](const LinkRecord& r) { outcome = r.outcome; };
    p.attach();
    p.h.serial.peer = [&](std::span<const std::uint8_t> bytes) {
      const std::string sent(bytes.begin(), bytes.end());
      // Only the send or list command brings the silence on. The opening exchange is still
      // answered, so the break falls in the step whose words the record must keep.
      if (sent == "1111111111" || sent == "3333333333") p.peer->faults().silent = true;
      return p.peer->take(bytes);
    };
    // Only a send asks for file names; a list starts as soon as the PAK is chosen.
    p.h.type(std::string("x4") + c.option + "a " + (c.option == '1' ? "TEST.191\r\r" : ""));
    p.h.run_program();
    EXPECT_TRUE(p.h.has_text(21, 1, "Aborting COMMS activity and returning to PSION menu"))
        << c.what << "\n"
        << p.h.dump();
    EXPECT_TRUE(p.h.has_text(22, 1, " /dev/ttyS0: no reply in 5 s ")) << c.what;
    // One more column than the text is compared, and it must be blank, so a longer message with
    // the same beginning fails.
    EXPECT_EQ(p.h.text(23).substr(0, c.row23.size() + 1), c.row23 + " ") << c.what;
    // The key prompt starts in column 54, so the 53 columns before it are compared whole, with
    // blanks after the text. A port name cut short or left over would show up here.
    EXPECT_EQ(p.h.text(24).substr(0, 53), c.row24 + std::string(53 - c.row24.size(), ' '))
        << c.what;
    EXPECT_TRUE(p.h.has_text(24, 54, "PRESS ANY KEY TO CONTINUE")) << c.what;
    EXPECT_EQ(outcome.rfind(c.outcome, 0), 0u) << c.what << ": " << outcome;
    p.h.type(" ");
    p.h.wait();
    EXPECT_TRUE(p.h.screen.contains("OPTION No.4 menu links you to the PSION LZ")) << c.what;
  }
}

// The heading appears before the first write, so it is there even though nothing was saved; the
// name may be shown only for a file that reached the disc.
TEST(PsionGet, OntoAFullDiscNoFileIsListedAsTransferred) {
  PsionHarness p;
  p.on_pak('A', "TEST.191", control_file(1, 9, 91));
  // With 0 the very first write fails.
  p.h.disc.fail_writes_after(0);
  p.attach();
  p.h.type("x42a ");
  p.h.run_program();
  EXPECT_TRUE(p.h.has_text(5, 15, "THE FOLLOWING FILES HAVE BEEN TRANSFERRED"));
  EXPECT_FALSE(p.h.was_shown("TEST    .191")) << p.h.dump();
  EXPECT_TRUE(p.h.has_text(20, 10, "There has been a file creation/load error")) << p.h.dump();
  EXPECT_NE(p.h.text(22).find("cannot write TEST.191: No space left on device"), std::string::npos)
      << p.h.dump();
  // No part of the file may be left behind under its own name or a temporary one.
  EXPECT_EQ(p.h.dir.names(), std::vector<std::string>{});
}

// The extension .191 is kept as it came. .XYZ gives way to one made from the file's start date,
// 15.11.91: B for month 11, then 91, so TEST.XYZ is saved as TEST.B91 while the screen still shows
// the Psion's name.
TEST(PsionGet, NamesFromThePsionAndTheStartDateExtension) {
  PsionHarness p;
  const auto plain = control_file(1, 9, 91);
  const auto dated = control_file(15, 11, 91);
  p.on_pak('A', "TEST.191", plain);
  p.on_pak('A', "TEST.XYZ", dated);
  p.attach();
  p.h.type("x42a ");
  p.h.run_program();
  EXPECT_TRUE(p.h.has_text(2, 10, " GETTING CONTROL DATA FILES FROM PSION LZ :-   PAK  A:"));
  // Each file's row shows its progress while it comes, then only its name:
  // the last one too, which kept ">>>>>>>>>>>>> ... GETTING DATA" when done.
  for (int row : {9, 10}) {
    // was_shown() looks back over the run, which is how progress text can be found here although
    // the checks below need its columns blank at the end.
    EXPECT_TRUE(p.h.was_shown(row, 1, ">>>>>>")) << row;
    EXPECT_TRUE(p.h.was_shown(row, 40, "GETTING DATA")) << row;
    EXPECT_EQ(p.h.text(row, 1, 14), std::string(14, ' ')) << row;
    EXPECT_EQ(p.h.text(row, 40, 20), std::string(20, ' ')) << row;
  }
  EXPECT_TRUE(p.h.has_text(9, 15, "TEST    .191"));
  EXPECT_TRUE(p.h.has_text(10, 15, "TEST    .XYZ"));
  EXPECT_SCREEN(p.h.screen, "psion_get_two");
  EXPECT_EQ(p.h.dir.read("TEST.191"), plain);
  EXPECT_EQ(p.h.dir.read("TEST.B91"), dated);
  EXPECT_EQ(p.wire(), "HHHHHHHHHHAAAAAAAAAA2222222222HHHHHHHHHHHHHHHHHHHH");
  EXPECT_EQ(p.h.session.recovery, Recovery::kNone);
}

// A file of the same name on the PC: replaced as the get always did, the
// old one kept beside it under a numbered name the listing leaves out, and
// said on the free row and in the record. The same file again is no loss.
TEST(PsionGet, AReplacedFileIsKeptAsANumberedBackupAndSaidSo) {
  PsionHarness p;
  const auto master = control_file(1, 9, 91);
  const auto from_pak = control_file(2, 9, 91);
  p.h.dir.write("TEST.191", master);
  // The first backup number is already taken, so the old file has to become ~2~ and this one must
  // not be overwritten.
  p.h.dir.write("TEST.191.~1~", std::string("an earlier backup"));
  // The same bytes as on the PAK: receiving them again must make no backup and no message.
  p.h.dir.write("SAME.191", from_pak);
  p.on_pak('A', "TEST.191", from_pak);
  p.on_pak('A', "SAME.191", from_pak);
  p.attach();
  p.h.type("x42a ");
  p.h.run_program();
  EXPECT_EQ(p.h.dir.read("TEST.191"), from_pak);
  EXPECT_EQ(p.h.dir.read("TEST.191.~2~"), master);
  EXPECT_EQ(p.h.dir.read("SAME.191"), from_pak);
  EXPECT_FALSE(p.h.dir.exists("SAME.191.~1~")) << "nothing was lost";
  EXPECT_TRUE(p.h.has_text(8, 15, "TEST.191 replaced; the old one kept as TEST.191.~2~"))
      << p.h.dump();
  EXPECT_TRUE(p.h.has_text(9, 15, "SAME    .191"));
  EXPECT_TRUE(p.h.has_text(10, 15, "TEST    .191"));
  ASSERT_EQ(p.h.link_register.records.size(), 1u);
  EXPECT_EQ(p.h.link_register.records[0].outcome,
            "done; TEST.191 replaced; the old one kept as TEST.191.~2~");
}

TEST(PsionGet, AnEmptyPakShowsWhatOrgcomSent) {
  PsionHarness p;
  p.attach();
  p.h.type("x42b ");
  p.h.run_program();
  EXPECT_TRUE(p.h.has_text(22, 20, "NO FILES"));
  // Whatever it sends: the text is ORGCOM's, not the PC's.
  PsionHarness other;
  // A text the program cannot know beforehand, so a fixed "NO FILES" of its own would fail.
  other.options.empty_message = "PAK B EMPTY";
  other.attach();
  other.h.type("x42b ");
  other.h.run_program();
  EXPECT_TRUE(other.h.has_text(22, 20, "PAK B EMPTY"));
}

TEST(PsionGet, UntrustedNamesWriteOnlyIntoTheWorkingDirectory) {
  PsionHarness p;
  p.on_pak('A', "TEST.191", control_file(15, 11, 91));
  p.options.faults.untrusted_names = true;
  p.attach();
  const auto parent_before = p.h.dir.path().parent_path();
  p.h.type("x42a ");
  p.h.run_program();
  // The whole directory is compared, so a file saved under an unexpected name fails too. TEST.191
  // keeps its extension although its start date would give .B91.
  EXPECT_EQ(p.h.dir.names(),
            (std::vector<std::string>{"$$$.191", "$$$.B91", "CX.191", "ETCX.B91", "TEST.191"}));
  // A name that leads upwards would have put its file here.
  EXPECT_FALSE(std::filesystem::exists(parent_before / "EVIL.191"));
  EXPECT_FALSE(std::filesystem::exists(p.h.dir.path() / "C:"));
}

struct BrokenStreamCase {
  const char* what;
  // A pointer to one of the peer's fault switches, so each row of the table can name the fault
  // that the shared loop turns on.
  bool orgcom_sim::Faults::*fault;
  char option;
  const char* message;
};

TEST(PsionGetAndList, ABrokenStreamEndsWithAMessageAndSubMenu4) {
  const BrokenStreamCase cases[] = {
      {"get stops in a file", &orgcom_sim::Faults::stop_mid_file, '2', "middle of the file"},
      {"get without 0x01 or 0x02", &orgcom_sim::Faults::no_name_end, '2',
       "without the byte that ends a name"},
      {"list without 0x01 or 0x02", &orgcom_sim::Faults::no_name_end, '3',
       "without the byte that ends a name"},
      {"silent after the query", &orgcom_sim::Faults::silent, '3', "the PSION stopped"},
  };
  for (const auto& c : cases) {
    PsionHarness p;
    p.on_pak('A', "TEST.191", control_file(1, 9, 91));
    // An older file of the same name, all nines, so that any byte written over it can be seen at
    // the end.
    p.h.dir.write("TEST.191", std::vector<std::uint8_t>(583, 9));
    p.h.type(std::string("x4") + c.option + "a ");
    p.attach();
    // The fault comes after the query has been answered.
    p.h.serial.peer = [&](std::span<const std::uint8_t> bytes) {
      const std::string sent(bytes.begin(), bytes.end());
      if (sent == "2222222222" || sent == "3333333333") p.peer->faults().*(c.fault) = true;
      return p.peer->take(bytes);
    };
    p.h.run_program();
    EXPECT_TRUE(p.h.screen.contains(c.message)) << c.what << "\n" << p.h.dump();
    EXPECT_TRUE(p.h.has_text(21, 1, "Aborting COMMS activity and returning to PSION menu"))
        << c.what;
    // A file stopped half-way never replaces the file of its name.
    EXPECT_EQ(p.h.dir.read("TEST.191"), std::vector<std::uint8_t>(583, 9)) << c.what;
    p.h.type(" ");
    p.h.wait();
    EXPECT_TRUE(p.h.screen.contains("OPTION No.4 menu links you to the PSION LZ")) << c.what;
  }
}

// Rows 9 to 24 hold 16 names. Of the 20 files, F100 to F119, the first four scroll away, which
// leaves F104 on row 9 and F119 on row 24, with the headings above them unmoved.
TEST(PsionGet, MoreFilesThanRowsKeepTheHeadings) {
  PsionHarness p;
  for (int i = 0; i < 20; ++i)
    p.on_pak('A', "F" + std::to_string(100 + i) + ".191", control_file(1, 9, 91));
  p.attach();
  p.h.type("x42a ");
  p.h.run_program();
  EXPECT_TRUE(p.h.has_text(7, 15, "DATA FILENAME"));
  EXPECT_TRUE(p.h.has_text(24, 15, "F119    .191"));
  EXPECT_TRUE(p.h.has_text(9, 15, "F104    .191"));
  EXPECT_EQ(p.h.dir.names().size(), 20u);
}

TEST(PsionGet, MoreThan41FilesEndWithAMessage) {
  PsionHarness p;
  for (int i = 0; i < 42; ++i)
    p.on_pak('A', "F" + std::to_string(100 + i) + ".191", control_file(1, 9, 91));
  // Room for more than the 42 files, so the limit met is the program's 41 and not the PAK's.
  p.options.capacity = 50;
  p.attach();
  p.h.type("x42a ");
  p.h.run_program();
  // Nothing failed: the first 41 are on the disc and the operator is told
  // so, never that the link failed.
  EXPECT_TRUE(
      p.h.has_text(6, 15, "The PAK holds more than 41 files: the first 41 have been received"))
      << p.h.dump();
  EXPECT_FALSE(p.h.was_shown("The link to the PSION has failed")) << p.h.dump();
  EXPECT_FALSE(p.h.was_shown("Aborting COMMS activity")) << p.h.dump();
  // The 42nd file is not saved, and the port is closed as after a normal end.
  EXPECT_EQ(p.h.dir.names().size(), 41u);
  EXPECT_FALSE(p.h.serial.is_open);
}

TEST(PsionList, MoreThan41FilesShowTheFirst41WithoutAFailure) {
  PsionHarness p;
  for (int i = 0; i < 42; ++i)
    p.on_pak('A', "F" + std::to_string(100 + i) + ".191", control_file(1, 9, 91));
  p.options.capacity = 50;
  p.attach();
  p.h.type("x43a ");
  p.h.run_program();
  EXPECT_TRUE(p.h.has_text(2, 1, "The PAK holds more than 41 files: the first 41 are shown"))
      << p.h.dump();
  // Five names go on a row, starting at row 4. F140 is the 41st, with 40 before it, so it stands
  // first on row 4 + 40 / 5 = 12.
  EXPECT_TRUE(p.h.has_text(12, 1, "F140    .191"));
  EXPECT_FALSE(p.h.was_shown("The link to the PSION has failed")) << p.h.dump();
  EXPECT_FALSE(p.h.serial.is_open);
}

TEST(PsionList, SevenNamesOnTwoRows) {
  PsionHarness p;
  // A list needs only the names, so three bytes of content will do.
  for (int i = 1; i <= 7; ++i) p.on_pak('B', "FILE" + std::to_string(i) + ".191", {1, 2, 3});
  p.attach();
  p.h.type("x43b ");
  p.h.run_program();
  EXPECT_TRUE(
      p.h.has_text(1, 1, " These are the CONTROL DATA FILES on PSION LZ datapak slot:-     B:"));
  EXPECT_TRUE(p.h.has_text(4, 1, "FILE1   .191   "));
  // Each name takes 16 columns, so the fifth starts at 1 + 4 * 16 = 65 and the sixth begins the
  // next row.
  EXPECT_TRUE(p.h.has_text(4, 65, "FILE5   .191   "));
  EXPECT_TRUE(p.h.has_text(5, 1, "FILE6   .191   "));
  EXPECT_TRUE(p.h.has_text(5, 17, "FILE7   .191   "));
  EXPECT_SCREEN(p.h.screen, "psion_list_seven");
  EXPECT_FALSE(p.h.serial.is_open);
}

// Here the wording is the program's own, unlike the get, which shows the text ORGCOM sent.
TEST(PsionList, AnEmptyPak) {
  PsionHarness p;
  p.attach();
  p.h.type("x43a ");
  p.h.run_program();
  EXPECT_TRUE(p.h.has_text(2, 1, "THERE ARE NO DATA FILES ON THIS PAK  "));
  EXPECT_EQ(p.h.colour(2, 1), kBlackOnGreen);
}

}  // namespace
}  // namespace lampcom
