// The directory listing read from the working directory, its two pages and
// the file-name line editor.
#include "data/directory_listing.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "shell/shell.h"
#include "tests/fakes/harness.h"
#include "data/directory_state.h"

namespace lampcom {
namespace {

using testing::Ended;
using testing::Harness;

// Creates files of 583 zero bytes, the size of a full control data file. The listing tests look at
// names and not at contents.
void make_files(Harness& h, std::initializer_list<std::string> names) {
  for (const auto& n : names) h.dir.write(n, std::string(583, '\0'));
}

// Three digits with leading zeros keep alphabetical and numerical order the same: 7 with "C95"
// gives "F007.C95", which sorts before "F010.C95".
std::string numbered(int i, const char* ext) {
  char name[16];
  std::snprintf(name, sizeof name, "F%03d.%s", i, ext);
  return name;
}

// Builds the listing and shows its first page without reading a name, so the run returns with the
// rows left on the screen.
void build(Harness& h) {
  h.run([](Session& s) {
    build_directory_listing(s);
    show_first_page(s);
  });
}

// The order comes from the pattern list and not from the names: the 80s, the 90s, the 00s, then
// .SCH and .TBL. ABC.100 therefore stands after XYZ.C95. A file that fits no pattern, such as
// PROG.EXE, is left out of the listing but stays on the disc.
TEST(DirectoryListing, GroupedByDecadeThenPartialFilesOnOneRow) {
  Harness h;
  make_files(h, {"ABC.189", "XYZ.C95", "NEW.SCH", "OLD.TBL", "PROG.EXE", "ABC.100"});
  build(h);
  // A full line is five entries of 12 characters with four blanks between them: 5 * 12 + 4 * 4 =
  // 76.
  const std::string row =
      "ABC     .189    XYZ     .C95    ABC     .100    NEW     .SCH    OLD     .TBL";
  EXPECT_EQ(directory_state(h.session).lines[1], row);
  EXPECT_EQ(directory_state(h.session).lines[2], "");
  EXPECT_TRUE(h.has_text(3, 1, row));
  EXPECT_EQ(h.colour(3, 1), kBlackOnWhite);
  EXPECT_TRUE(
      h.has_text(1, 1, "      These are the CONTROL DATA FILES and partial files on YOUR disc"));
  EXPECT_TRUE(h.has_text(
      2, 1, "   Use the UP or DOWN CURSOR to TOGGLE a large DIRECTORY  (up to 170 files)"));
  EXPECT_EQ(h.colour(2, 1), kBlackOnGreen);
  EXPECT_TRUE(h.has_text(5, 10, " sorting your files into date and alphabetical order "));
  EXPECT_EQ(directory_state(h.session).patterns[1], "*.?8?");
  EXPECT_EQ(directory_state(h.session).patterns[3], "*.?0?");
  EXPECT_EQ(directory_state(h.session).patterns[12], "*.TBL");
  EXPECT_TRUE(directory_state(h.session).page_keys_enabled);
  EXPECT_TRUE(h.dir.exists("PROG.EXE"));
  // Building the listing leaves no index file behind in the user's directory.
  EXPECT_FALSE(h.dir.exists("INDEX"));
}

TEST(DirectoryListing, FilesOfTheYears2010To2079FollowTheirDecadesInOrder) {
  // A schedule for today must be listed: SCHOOL.926 is September 2026.
  Harness h;
  make_files(
      h, {"SCHOOL.926", "OLD.991", "AUTUMN.SCH", "NORTH.A79", "WEST.B15", "EAST.100", "OLD.189"});
  build(h);
  EXPECT_EQ(directory_state(h.session).lines[1],
            "OLD     .189    OLD     .991    EAST    .100    WEST    .B15    SCHOOL  .926");
  // A line that is not full keeps the four blanks after its last entry; a full line of 76
  // characters does not.
  EXPECT_EQ(directory_state(h.session).lines[2], "NORTH   .A79    AUTUMN  .SCH    ");
}

TEST(DirectoryListing, NamesAreTakenAsDosSeesThem) {
  Harness h;
  // Lower and mixed case are upper case to DOS; a two-character extension
  // still falls under *.?8?; names DOS could not hold, extensions that are
  // no month, directories and the program's own temporary files stay out.
  make_files(h, {"abc.189", "Mixed.C95", "ab.c8", "toolongname.189", "with space.189", "ABC.1?9",
                 "ABC.095", "ABC.D80", "x.sch", ".lampcom-save-abc123"});
  std::filesystem::create_directory(h.dir.file("DIR.189"));
  build(h);
  // The month character must be 1 to 9 or A to C, so .095 and .D80 stay out. AB.C8 sorts before
  // ABC.189, and both are 80s files.
  EXPECT_EQ(directory_state(h.session).lines[1],
            "AB      .C8     ABC     .189    MIXED   .C95    X       .SCH    ");
}

TEST(DirectoryListing, SeventeenNamesFillThreeRowsAndTwoAndThePageKeysToggle) {
  Harness h;
  for (int i = 1; i <= 17; ++i) h.dir.write(numbered(i, "189"), std::string(583, '\0'));
  build(h);
  for (int line = 1; line <= 3; ++line) EXPECT_EQ(directory_state(h.session).lines[line].size(), 76u);
  EXPECT_EQ(directory_state(h.session).lines[4], "F016    .189    F017    .189    ");
  EXPECT_TRUE(h.has_text(6, 1, "F016    .189    F017    .189"));

  // The menus set the flag to 0 after the first page, so Up shows the second
  // (empty) page and Down the first again; neither reaches the name.
  h.session.state.directory_page_flag = 0;
  h.keys({keys::kUp});
  std::string name;
  // With only Up queued, the run turns the page and then waits for more, so the screen can be
  // checked while the editor is still active. Later keys continue the same read.
  h.run([&](Session& s) { name = read_file_name(s); });
  EXPECT_EQ(h.text(3), std::string(80, ' '));
  EXPECT_EQ(h.text(6), std::string(80, ' '));
  EXPECT_EQ(h.session.state.directory_page_flag, 1);
  h.keys({keys::kDown});
  h.wait();
  EXPECT_TRUE(h.has_text(3, 1, "F001    .189    F002"));
  EXPECT_TRUE(h.has_text(1, 1, "      These are the CONTROL DATA FILES"));
  EXPECT_EQ(h.session.state.directory_page_flag, 0);
  h.keys({keys::kReturn});
  EXPECT_EQ(h.wait(), Ended::kReturned);
  // Up and Down were used before Return, and neither left a character in the name.
  EXPECT_EQ(name, "");
}

TEST(DirectoryListing, ASecondShorterListingLeavesNothingOnTheSecondPage) {
  Harness h;
  for (int i = 1; i <= 150; ++i) h.dir.write(numbered(i, "C95"), std::string(583, '\0'));
  build(h);
  EXPECT_TRUE(directory_state(h.session).lines[30].starts_with("F146    .C95"));
  for (int i = 16; i <= 150; ++i) std::filesystem::remove(h.dir.file(numbered(i, "C95")));
  h.session.state.directory_page_flag = 0;
  h.keys({keys::kUp});
  h.run([](Session& s) {
    build_directory_listing(s);
    show_first_page(s);
    read_file_name(s);
  });
  for (int row = 3; row <= 18; ++row) EXPECT_EQ(h.text(row), std::string(80, ' ')) << row;
}

TEST(DirectoryListing, NamesBeyondTheLastLineAreDropped) {
  Harness h;
  for (int i = 1; i <= 200; ++i) h.dir.write(numbered(i, "SCH"), "");
  build(h);
  EXPECT_TRUE(directory_state(h.session).lines[36].ends_with("F180    .SCH"));
  EXPECT_TRUE(h.has_text(18, 1, "F076    .SCH"));
}

TEST(FileNameLineEditor, UpperCasesAndEditsWithoutMeaningForQOrH) {
  Harness h;
  // Backspace on an empty name has to do nothing; the text typed afterwards must start at column
  // 60 as usual.
  h.keys({keys::kBackspace});  // nothing to remove yet
  h.type("abc.18");
  h.run([](Session& s) { read_file_name(s); });
  EXPECT_TRUE(h.has_text(23, 60, "ABC.18 "));
  EXPECT_EQ(h.colour(23, 60), kBlackOnGreen);
  h.keys({keys::kBackspace, keys::kBackspace});
  h.wait();
  EXPECT_TRUE(h.has_text(23, 60, "ABC.   "));  // the removed characters are blanked
  // Q and H are plain letters in a file name. They must reach the name and must not quit or set
  // the help switch.
  h.type("qh");
  h.keys({keys::kReturn});
  EXPECT_EQ(h.wait(), Ended::kReturned);
  EXPECT_EQ(h.session.state.entered_file_name, "ABC.QH");
  EXPECT_EQ(h.session.state.help_switch, 0);
}

// The PC appended the two codes of an extended key, and TAB and ESC as
// characters: " K", " S", "○", "←" in the name. A key that types no
// character does nothing at a name prompt.
TEST(FileNameLineEditor, KeysThatTypeNoCharacterDoNothing) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"cursor keys", {keys::kLeft, keys::kRight}},
      {"Up and Down without a listing", {keys::kUp, keys::kDown}},
      {"F1, F10, F12", {keys::extended(59), keys::extended(68), keys::extended(134)}},
      {"Home, End, Insert, Delete",
       {keys::extended(71), keys::extended(79), keys::extended(82), keys::extended(83)}},
      {"TAB and Shift-TAB", {"\t", keys::extended(15)}},
      {"ESC", {keys::kEscape}},
      {"control characters", {"\x01", "\x1a", std::string(1, '\0')}},
      {"a character in UTF-8, byte by byte", {"\xc3", "\xa9"}},
  };
  for (const auto& c : cases) {
    Harness h;
    // The keys under test arrive between two halves of a name, so a stray character would split
    // "ABC.1" on the screen.
    h.type("ab");
    for (const auto& k : c.keys) h.key(k);
    h.type("c.1");
    std::string name;
    h.run([&](Session& s) { name = read_file_name(s); });
    EXPECT_TRUE(h.has_text(23, 60, "ABC.1 ")) << c.what;
    // "ABC.1" ends in column 64. The rest of the row, columns 65 to 80, must be blank.
    EXPECT_EQ(h.text(23, 65, 16), std::string(16, ' ')) << c.what;
    // One Backspace must take off the "1". If a key had left an invisible character in the name,
    // the result would differ from "ABC.".
    h.keys({keys::kBackspace, keys::kReturn});
    EXPECT_EQ(h.wait(), Ended::kReturned) << c.what;
    EXPECT_EQ(name, "ABC.") << c.what;
  }
}

// The name stops growing at 1024 characters and the rest of the paste is thrown away. Backspace
// then leaves 1023, and the "b" makes it 1024 again, so typing goes on normally at the limit.
TEST(FileNameLineEditor, APastedBlobStopsAtTheLongestNameThatCouldBeAFile) {
  Harness h;
  h.type(std::string(5000, 'a'));
  h.keys({keys::kBackspace});
  h.type("b");
  h.keys({keys::kReturn});
  std::string name;
  EXPECT_EQ(h.run([&](Session& s) { name = read_file_name(s); }), Ended::kReturned);
  EXPECT_EQ(name, std::string(1023, 'A') + "B");
}

// A long name ran on into the prompt of row 24 and left copies of itself
// there after backspaces.
TEST(FileNameLineEditor, ALongNameStaysInItsFieldAndShowsItsLastCharacters) {
  Harness h;
  const std::string row24 = "           or PRESS  <RETURN>  TO EXIT THIS MENU          ";
  h.type("longername.926abcdefghij");
  h.run([&](Session& s) {
    // Draws the prompt rows around the field as the menu does, so that any overrun by the name
    // would show as damaged text.
    write_at(s, 23, 12, " that you are going to Load,Save or Delete :--->", kBlackOnGreen, false);
    write_at(s, 24, 12, row24, kBlackOnGreen, false);
    read_file_name(s);
  });
  // 24 characters typed: the last 20 in columns 60 to 79, column 80 free.
  EXPECT_EQ(h.text(23, 60, 21), "ERNAME.926ABCDEFGHIJ ");
  EXPECT_TRUE(h.has_text(23, 12, " that you are going to Load,Save or Delete :--->"));
  EXPECT_TRUE(h.has_text(24, 12, row24));
  EXPECT_EQ(h.text(24, 1, 11), std::string(11, ' '));
  // Ten characters fewer leave 14, which fit the field again. The view must move back to the start
  // of the name, and the columns that become free must be blanked.
  for (int i = 0; i < 10; ++i) h.keys({keys::kBackspace});
  h.wait();
  EXPECT_EQ(h.text(23, 60, 21), "LONGERNAME.926" + std::string(7, ' '));
  EXPECT_TRUE(h.has_text(24, 12, row24));
  h.keys({keys::kReturn});
  EXPECT_EQ(h.wait(), Ended::kReturned);
  EXPECT_EQ(h.session.state.entered_file_name, "LONGERNAME.926");
  // Checks the frames drawn on the way and not just the last one, so a brief overwrite of row 24
  // would be caught too.
  for (const auto& f : h.display.frames_since_mark())
    EXPECT_EQ(f.text(24, 12, row24.size()), row24);
}

TEST(FileNameLineEditor, ReturnAloneGivesAnEmptyName) {
  Harness h;
  // Both the stored name and the local one hold something beforehand, so the check shows that
  // Return replaces an old name and does not keep it.
  h.session.state.entered_file_name = "OLD.189";
  h.keys({keys::kReturn});
  std::string name = "x";
  h.run([&](Session& s) { name = read_file_name(s); });
  EXPECT_EQ(name, "");
  EXPECT_EQ(h.session.state.entered_file_name, "");
  EXPECT_EQ(h.text(23, 60, 12), std::string(12, ' '));
}

}  // namespace
}  // namespace lampcom
