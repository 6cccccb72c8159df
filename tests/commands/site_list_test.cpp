// A council's list of sites as spreadsheets save it: the columns found by
// their names, every bad line refused with its number and reason.
#include "commands/site_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lampcom {
namespace {

// The tests hand spreadsheet text straight to read_site_list, with a folder that is passed along
// as a string, and check its two results side by side: the sites it kept and the lines it refused.
// One test follows a well-formed list in an awkward layout, a parameterized suite gives one fault
// per text, and another mixes good and bad lines. The last checks site_nation alone. This header
// and the good row below it are the parts most texts are built from, so the expected line numbers
// count from them.
const std::string kHeader = "site,name,unit,school,nation,terms,tables\n";

TEST(SiteList, ColumnsAreFoundByNameInAnyOrderAndCaseAndTheRestAreNotes) {
  // Semicolons separate the fields here, so the quoted name keeps its own semicolon, and the
  // quoted contact keeps its line break. The byte order mark must not become part of the first
  // column's name.
  const std::string text =
      "\xEF\xBB\xBF"
      "Tables;UNIT;Site;Nation;Contact;School;Name;Terms;Area\r\n"
      "T.TBL;1001;north012;england;\"Ann\n01632 960123\";Brookfield Park;\"North Road; by the "
      "church\";a.csv;"
      "North\r\n"
      "T.TBL;1002;EAST3;Cymru;;Ysgol Plas-y-Garn;\"Ffordd \"\"Fawr\"\"\";b.ics;\r\n";
  const SiteList list = read_site_list(text, "/council");
  ASSERT_TRUE(list.refused.empty()) << list.refused.front().reason;
  ASSERT_EQ(list.sites.size(), 2u);
  const reg::Site& a = list.sites[0];
  // The list writes north012: codes are folded to capitals, which is also why n1 and N1 clash in
  // the cases below.
  EXPECT_EQ(a.code, "NORTH012");
  EXPECT_EQ(a.unit, 1001);
  EXPECT_EQ(a.name, "North Road; by the church");
  EXPECT_EQ(a.school, "Brookfield Park");
  EXPECT_EQ(a.nation, "England");
  EXPECT_EQ(a.terms, "a.csv");
  EXPECT_EQ(a.tables, "T.TBL");
  EXPECT_EQ(a.area, "North");
  EXPECT_EQ(a.folder, "/council");
  // Contact is the one heading that is no known column. Area is known, so it fills its own field
  // and makes no note.
  ASSERT_EQ(a.notes.size(), 1u);
  EXPECT_EQ(a.notes[0], (std::pair<std::string, std::string>{"Contact", "Ann\n01632 960123"}))
      << "a note may run over lines";
  const reg::Site& b = list.sites[1];
  EXPECT_EQ(b.name, "Ffordd \"Fawr\"");
  EXPECT_EQ(b.nation, "Wales");
  EXPECT_TRUE(b.notes.empty()) << "an empty note is no note";
}

struct BadLine {
  const char* name;
  std::string text;
  int line;
  const char* reason;  // a part of the reason
};

class SiteListBadLines : public ::testing::TestWithParam<BadLine> {};

TEST_P(SiteListBadLines, AreRefusedWithTheirNumberAndReason) {
  const BadLine& c = GetParam();
  const SiteList list = read_site_list(c.text, "/x");
  // Exactly one refusal is expected: in MissingColumns the row under the faulty header must not
  // add a second.
  ASSERT_EQ(list.refused.size(), 1u) << c.text;
  EXPECT_EQ(list.refused[0].line, c.line);
  EXPECT_NE(list.refused[0].reason.find(c.reason), std::string::npos) << list.refused[0].reason;
}

// Takes site N1 and unit 1, which the CodeTwice and UnitTwice cases then use again.
const std::string kGood = "N1,North,1,School,England,a.csv,T.TBL\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, SiteListBadLines,
    ::testing::Values(
        BadLine{"NoHeader", "\n\n", 1, "no header row"},
        BadLine{"MissingColumns", "site,name,unit,school\n" + kGood, 1,
                "no column nation, terms, tables"},
        BadLine{"ColumnTwice", "site,name,unit,school,nation,terms,tables,Site\n", 1,
                "\"site\" is named twice"},
        BadLine{"CodeTooLong", kHeader + kGood + "NORTHROAD1,x,2,s,England,a,t\n", 3,
                "a code of 1 to 8 letters and digits"},
        BadLine{"CodeWithPunctuation", kHeader + "N-1,x,2,s,England,a,t\n", 2, "site \"N-1\""},
        BadLine{"UnitNotANumber", kHeader + "N2,x,12a,s,England,a,t\n", 2, "unit \"12a\""},
        BadLine{"UnitBeyondTwoBytes", kHeader + "N2,x,25756,s,England,a,t\n", 2, "from 0 to 25755"},
        BadLine{"UnknownNation", kHeader + "N2,x,2,s,Ireland,a,t\n", 2, "nation \"Ireland\""},
        BadLine{"NoTermsFile", kHeader + "N2,x,2,s,England,,t\n", 2, "names no term dates file"},
        BadLine{"NoTablesFile", kHeader + "N2,x,2,s,England,a,\n", 2, "names no switch table"},
        BadLine{"NoName", kHeader + "N2,,2,s,England,a,t\n", 2, "has no name"},
        BadLine{"FieldsMissing", kHeader + "N2,x,2,s,England,a\n", 2, "6 fields; the header has 7"},
        BadLine{"CodeTwice", kHeader + kGood + "\n" + "n1,y,2,s,England,a,t\n", 4,
                "site N1 is on line 2 already"},
        BadLine{"UnitTwice", kHeader + kGood + "N2,y,1,s,England,a,t\n", 3,
                "unit 1 is on line 2 already"},
        BadLine{"Windows1252", kHeader + "N2,Caf\xE9 corner,2,s,England,a,t\n", 2,
                "byte 0xE9 is not UTF-8"},
        BadLine{"ControlCharacter", kHeader + "N2,x\x1b[31m,2,s,England,a,t\n", 2,
                "a control character"},
        BadLine{"LineBreakInAName", kHeader + "N2,\"North\nRoad\",2,s,England,a,t\n", 2,
                "a control character"},
        BadLine{"QuoteNeverClosed", kHeader + kGood + "N2,\"x,2,s,England,a,t\n", 3,
                "never closed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SiteList, EveryBadLineIsNamedAndTheGoodOnesAreStillRead) {
  const std::string text = kHeader + kGood + "N2,x,2,s,Mars,a,t\n" + "N3,y,3,s,Scotland,a,t\n" +
                           "N4,x,99999,s,England,a,t\n";
  const SiteList list = read_site_list(text, "/x");
  ASSERT_EQ(list.refused.size(), 2u);
  EXPECT_EQ(list.refused[0].line, 3);
  EXPECT_EQ(list.refused[1].line, 5);
  ASSERT_EQ(list.sites.size(), 2u);
  EXPECT_EQ(list.sites[1].code, "N3");
}

TEST(SiteList, NationsAreReadAsListsWriteThem) {
  for (const auto& [written, kept] :
       std::vector<std::pair<std::string, std::string>>{{"ENGLAND", "England"},
                                                        {"wales", "Wales"},
                                                        {"Cymru", "Wales"},
                                                        {"Scotland", "Scotland"},
                                                        {"Northern Ireland", "Northern Ireland"},
                                                        {"northern-ireland", "Northern Ireland"},
                                                        {"NI", "Northern Ireland"},
                                                        {"Eire", ""},
                                                        {"", ""}}) {
    const auto nation = site_nation(written);
    // An unknown nation gives no value, which is turned into an empty string to compare with the
    // table.
    EXPECT_EQ(nation ? std::string(nation_title(*nation)) : std::string(), kept) << written;
  }
}

}  // namespace
}  // namespace lampcom
