// DOS names and DIR's wildcard matching.
#include "model/dos_names.h"

#include <gtest/gtest.h>

namespace lampcom {
namespace {

// Tests the rules for 8.3 names: which names are valid, how a typed name is cut to fit, how
// wildcards match and how a directory entry is padded. Checking is strict where cutting is
// lenient: ABC.1899 is no valid name, yet it is cut to ABC.189.
TEST(DosNames, WhatCountsAsAnEightThreeName) {
  for (const char* name : {"ABC.189", "abc.189", "A", "ABCDEFGH.SCH", "X-1_$.C95", "AB.C8"})
    EXPECT_TRUE(is_dos_name(name)) << name;
  for (const char* name : {"ABCDEFGHI.189", "ABC.1899", "A.B.C", ".189", "ABC.", "AB C.189",
                           "ABC.1?9", "ABC+.189", "caf\xc3\xa9.189", ""})
    EXPECT_FALSE(is_dos_name(name)) << name;
}

TEST(DosNames, ATypedNameReachesTheDiscCutTo8Dot3AfterItsFolders) {
  // Only the last part of the path is cut; folder names keep their length. A lone dot at the end
  // is dropped.
  const std::pair<const char*, const char*> cut[] = {
      {"LONGERNAME.926", "LONGERNA.926"},
      {"ABC.189", "ABC.189"},
      {"ABCDEFGHIJ", "ABCDEFGH"},
      {"ABC.1899", "ABC.189"},
      {"SUB/LONGERNAME.926", "SUB/LONGERNA.926"},
      {"LONGFOLDERNAME/X.189", "LONGFOLDERNAME/X.189"},
      {"ABC.", "ABC"}};
  for (const auto& [typed, on_disc] : cut) EXPECT_EQ(dos_file_name(typed), on_disc) << typed;
  // Cutting cannot mend a name with nothing before the dot or with more than one dot, so these
  // give no name at all.
  for (const char* refused : {".926", ".SCH", "", "SUB/.189", "SUB/", "AUTUMN.TBL.SCH", "A..SCH"})
    EXPECT_EQ(dos_file_name(refused), std::nullopt) << refused;
}

struct Match {
  const char* pattern;
  const char* name;
  bool matches;
};

TEST(DosNames, QuestionMarksMatchOneCharacterOrNoneAtTheEndOfAPart) {
  const Match cases[] = {
      {"*.?8?", "ABC.189", true}, {"*.?8?", "AB.C8", true},    {"*.?8?", "AB.8", false},
      {"*.?8?", "AB.98X", true},  {"AB?.*", "AB.X", true},     {"*.?9?", "XYZ.C95", true},
      {"*.?0?", "ABC.100", true}, {"*.?0?", "ABC.189", false}, {"*.SCH", "new.sch", true},
      {"*.SCH", "NEW.SC", false}, {"*.TBL", "OLD.TBL", true},  {"*.?8?", "README", false},
      {"A?C.*", "AC.X", false},   {"A?C.*", "ABC", true},      {"A?C.*", "ABD.X", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(dos_matches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

// Eight characters, the dot and three more make twelve, with each part padded by spaces on the
// right: AB.C8 has six after AB and one after C8.
TEST(DosNames, EntriesAreTwelveCharactersInUpperCase) {
  EXPECT_EQ(directory_entry("ABC.189"), "ABC     .189");
  EXPECT_EQ(directory_entry("ab.c8"), "AB      .C8 ");
  EXPECT_EQ(directory_entry("ABCDEFGH.TBL"), "ABCDEFGH.TBL");
}

}  // namespace
}  // namespace lampcom
