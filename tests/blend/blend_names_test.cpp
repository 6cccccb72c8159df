// The names the partial-file options make and the names they refuse to write.
#include "model/blend_names.h"

#include <gtest/gtest.h>

#include "platform/errors.h"

namespace lampcom {
namespace {

// The last four characters go whatever they are, with no search for a full stop: "AUTUMN92" loses
// "MN92" and becomes "AUTU.SCH", while "TERM1.TBL" loses just its extension.
TEST(BlendNames, TheForcedExtensionReplacesTheLastFourCharacters) {
  struct Case {
    const char* typed;
    std::string_view extension;
    const char* name;
  };
  const Case cases[] = {
      {"ABCDEFG", kScheduleExtension, "ABC.SCH"},
      {"ABCDEFG", kSwitchTableExtension, "ABC.TBL"},
      {"AUTUMN92", kScheduleExtension, "AUTU.SCH"},
      {"TERM1.TBL", kScheduleExtension, "TERM1.SCH"},
      {"AUTUMN.SCH", kScheduleExtension, "AUTUMN.SCH"},
      {"TERM1.SCH", kSwitchTableExtension, "TERM1.TBL"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(with_forced_extension(c.typed, c.extension), c.name) << c.typed;
}

// The month is one hexadecimal digit, so that month and year fit in three characters: 09 gives 9,
// 10 gives A, 11 gives B and 12 gives C.
TEST(BlendNames, TheStartDateExtensionIsDotMonthYear) {
  const std::pair<const char*, const char*> cases[] = {
      {"01:09:91", ".991"},
      {"15:11:92", ".B92"},
      {"01:10:00", ".A00"},
      {"31:12:99", ".C99"},
      {"01:01:89", ".189"},
      // A damaged month gives its last digit, as the original did.
      {"01:13:92", ".392"}};
  for (const auto& [date, ext] : cases) EXPECT_EQ(start_date_extension(date), ext) << date;
}

// The old name loses its last four characters and the rest is padded to eight before the new
// extension, for the screen; the file name has no padding. "ABC" has no four characters to lose
// and gives no name.
TEST(BlendNames, AnUpdatedNameIsPaddedToTwelveForShowingOnly) {
  struct Case {
    const char* old_name;
    const char* shown;
    const char* file;
  };
  const Case cases[] = {{"SCHOOL1.991", "SCHOOL1 .992", "SCHOOL1.992"},
                        {"NORTH.991", "NORTH   .992", "NORTH.992"},
                        {"TERM1.991", "TERM1   .992", "TERM1.992"},
                        {"ABCDEFGH", "ABCD    .992", "ABCD.992"},
                        {"LONGNAME.991", "LONGNAME.992", "LONGNAME.992"}};
  for (const auto& c : cases) {
    const auto n = updated_file_name(c.old_name, ".992");
    // ASSERT leaves the test here, before an empty result is dereferenced below.
    ASSERT_TRUE(n) << c.old_name;
    EXPECT_EQ(n->shown, c.shown);
    EXPECT_EQ(n->file, c.file);
  }
  EXPECT_FALSE(updated_file_name("ABC", ".992"));
}

// Unlike the forced extension, this cuts at the first full stop and keeps a name without one
// whole. ".X" leaves just the extension, which the check for writing refuses in the next test.
TEST(BlendNames, ANewNameIsTheTypedNameUpToItsFirstFullStop) {
  EXPECT_EQ(new_control_file_name("NEW", ".991"), "NEW.991");
  EXPECT_EQ(new_control_file_name("NEW.TBL", ".991"), "NEW.991");
  EXPECT_EQ(new_control_file_name("NEW.X.Y", ".991"), "NEW.991");
  EXPECT_EQ(new_control_file_name("SOUTH.B93", ".B92"), "SOUTH.B92");
  EXPECT_EQ(new_control_file_name(".X", ".B92"), ".B92");
}

// Subdirectories are allowed. Refused are an empty name, an absolute path, a climb through "..", a
// last part that starts with a full stop, and a path that ends in a slash.
TEST(BlendNames, WrittenNamesStayBelowTheWorkingDirectory) {
  for (const char* ok : {"TERM1.SCH", "OLD/TERM1.SCH", "./TERM1.SCH", "A.B92"})
    EXPECT_NO_THROW(check_name_for_writing(ok)) << ok;
  for (const char* bad :
       {"", "/tmp/TERM1.SCH", "../TERM1.SCH", "OLD/../../TERM1.SCH", ".B92", "OLD/.B92", "OLD/"})
    EXPECT_THROW(check_name_for_writing(bad), DiscError) << bad;
}

}  // namespace
}  // namespace lampcom
