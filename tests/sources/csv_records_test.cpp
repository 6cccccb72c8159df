// The records of a spreadsheet's table (RFC 4180 and what spreadsheets
// really write).
#include "sources/csv_records.h"

#include <gtest/gtest.h>

namespace lampcom {
namespace {

using Fields = std::vector<std::string>;

// A record starts on the line after the one before it ends, and quoted line breaks count towards
// that.
TEST(CsvRecords, QuotedFieldsHoldSeparatorsQuotesAndLineBreaks) {
  const auto r = csv_records(
      "a,\"b,c\",\"say \"\"hi\"\"\"\r\n"
      "\"two\nlines\",x\n"
      "  spaced  , \"kept \" \n"
      "it's,5\" snow\n",
      ',');
  // The input has four records; the line end after the last opens a fifth. ASSERT keeps the
  // indexing below within range.
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[0].fields, (Fields{"a", "b,c", "say \"hi\""}));
  EXPECT_EQ(r[0].line, 1);
  EXPECT_EQ(r[1].fields, (Fields{"two\nlines", "x"}));
  EXPECT_EQ(r[1].line, 2);
  EXPECT_EQ(r[2].fields, (Fields{"spaced", "kept  "}));
  EXPECT_EQ(r[2].line, 4);
  // A quote that does not open a field is an ordinary character.
  EXPECT_EQ(r[3].fields, (Fields{"it's", "5\" snow"}));
  EXPECT_EQ(r[4].fields, (Fields{""}));  // after the last line end
}

TEST(CsvRecords, TheSeparatorIsTheOneGiven) {
  // Text after a closing quote joins the same field.
  EXPECT_EQ(csv_records("a;\"b;c\",d", ';').front().fields, (Fields{"a", "b;c,d"}));
  EXPECT_EQ(csv_records("a\tb c,d", '\t').front().fields, (Fields{"a", "b c,d"}));
  EXPECT_EQ(csv_records(",,", ',').front().fields, (Fields{"", "", ""}));
}

TEST(CsvRecords, AQuoteNeverClosedNamesItsLine) {
  try {
    csv_records("a,b\n\"c,d\ne,f\n", ',');
    ADD_FAILURE() << "accepted";
  } catch (const SourceError& e) {
    // The line named is where the quote opened, not where the input ran out.
    EXPECT_STREQ(e.what(),
                 "line 2: a field opened with \" is never closed: end it with \" (write \"\" for "
                 "a quote inside it)");
  }
}

}  // namespace
}  // namespace lampcom
