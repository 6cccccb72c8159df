// What the words of an event or a row say: the table schools' own words are
// read with, English and Welsh.
#include "terms/term_words.h"

#include <gtest/gtest.h>

#include <string>

#include "terms/nation_words.h"

namespace lampcom {
namespace {

TEST(TermWords, EachShapeOfWordsIsClassifiedByTheWordsThatDecideIt) {
  struct Case {
    const char* text;
    TermClass kind;
    const char* by;
    bool closure = false;
  };
  using enum TermClass;
  const Case cases[] = {
      // Terms, as schools and school information systems name them.
      {"Autumn Term", kOpen, "term"},
      {"Autumn Term 2026", kOpen, "term"},
      {"AutumnTerm 2025", kOpen, "term"},
      {"Half TermMonday", kClosed, "half term"},
      {"SPRING TERM 2", kOpen, "term"},
      {"Autumn 1", kOpen, "autumn #"},
      {"Spring 2", kOpen, "spring #"},
      {"Tymor yr Hydref", kOpen, "tymor"},
      // Closures.
      {"Autumn half term", kClosed, "half term"},
      {"Half-Term", kClosed, "half term"},
      {"Half terms: 26 to 30 October", kClosed, "half terms"},
      {"Mid-terms", kClosed, "mid terms"},
      {"Halfterm (Spring)", kClosed, "halfterm"},
      {"Christmas holidays", kClosed, "holidays"},
      {"INSET day", kClosed, "inset"},
      {"Staff Training Day", kClosed, "training"},
      {"Staff Development Day", kClosed, "staff development"},
      // A closure named as what went before a term's first day is not that
      // day's; with no term's day beside it, it is.
      {"School will reopen for pupils on , after two training days", kStart, "reopen"},
      {"Pupils return following the INSET days", kStart, "pupils return"},
      {"After the INSET day:", kClosed, "inset"},
      // Closing for a closed day is that day; for a holiday or a weekend
      // after it, the day may be the last one open.
      {"The school will close for the September weekend on and", kClosed, "september weekend"},
      {"School will close for an INSET day on", kClosed, "inset"},
      {"School will close for half term on", kUnknown, "close"},
      {"School closes for the bank holiday weekend on", kEnd, "school closes for **"},
      {"Term starts (INSET day)", kUnknown, "both \"term starts\" and \"inset\""},
      {"Occasional Day", kClosed, "occasional day"},
      {"Occasional holiday", kClosed, "occasional holiday"},
      {"Local holiday", kClosed, "local holiday"},
      {"PD Day", kClosed, "pd day"},
      {"Non-pupil day", kClosed, "non pupil day"},
      {"Non-teaching day", kClosed, "non teaching day"},
      {"CPD Day", kClosed, "cpd day"},
      {"Baker days", kClosed, "baker days"},
      {"Teacher day", kClosed, "teacher day"},
      {"Early May bank holiday", kClosed, "bank holiday"},
      {"School closed (polling station)", kClosed, "school closed"},
      {"Closure", kClosed, "closure"},
      {"Teachers return", kClosed, "teachers return"},
      {"Teachers only", kClosed, "teachers only"},
      {"School Closures 2026-2027", kClosed, "closures"},
      {"Hanner Tymor", kClosed, "hanner tymor"},
      {"Gwyliau'r Nadolig", kClosed, "gwyliau"},
      {"Diwrnod HMS", kClosed, "diwrnod hms"},
      {"HMS", kClosed, "hms"},
      {"Gŵyl y Banc", kClosed, "gwyl y banc"},
      {"GŴYL Y BANC", kClosed, "gwyl y banc"},
      {"Gwyl y Banc", kClosed, "gwyl y banc"},
      // Start and end markers.
      {"Autumn Term Starts", kStart, "term starts"},
      {"Autumn Term Ends", kEnd, "term ends"},
      {"First day of Autumn term", kStart, "first day of * term"},
      {"Last day of term", kEnd, "last day of term"},
      {"Last day of session", kEnd, "last day of session"},
      {"Term begins", kStart, "term begins"},
      {"School opens", kStart, "school opens"},
      {"Schools open", kStart, "schools open"},
      {"Schools open to pupils", kStart, "open to pupils"},
      {"School closes for Christmas", kEnd, "school closes for **"},
      {"Last day of term - school closes at 1.30pm", kEnd, "last day of term"},
      {"Dechrau'r tymor", kStart, "dechrau r tymor"},
      {"End of first half term", kEnd, "end of first half term"},
      {"Last day of first half term", kEnd, "last day of first half term"},
      {"Last day of Autumn 1", kEnd, "last day of autumn #"},
      {"First day of Spring 2", kStart, "first day of spring #"},
      {"Diwedd hanner tymor cyntaf", kEnd, "diwedd hanner tymor cyntaf"},
      {"Ysgol yn ailagor", kStart, "ailagor"},
      {"Last day before half term", kEnd, "last day before **"},
      {"First day after the Christmas holidays", kStart, "first day after **"},
      {"First day back after half term", kStart, "first day back"},
      {"Schools open for pupils on", kStart, "open for pupils"},
      // An early finish for the holiday that follows: the term's last day.
      {"School closes at 2pm for the Christmas holidays", kEnd, "closes at for the holiday"},
      {"School closes at 12 noon for Easter", kEnd, "closes at for the holiday"},
      {"Finish 1.30pm for half term", kEnd, "a time of day for the holiday"},
      {"Half term starts", kStart, "half term starts", true},
      {"Half term begins at the end of the school day", kEnd, "begins at the end of **"},
      {"Christmas holidays start after school", kEnd, "start after school"},
      {"Christmas holidays end", kEnd, "holidays end", true},
      // Notes: the school keeps its day.
      {"Bank holiday - school open as normal", kNote, "open as normal"},
      {"Bank holiday: schools open as usual", kNote, "open as usual"},
      {"Twilight INSET", kNote, "twilight"},
      {"School closes at 1.30pm", kNote, "closes at"},
      {"Early finish", kNote, "early finish"},
      {"Early finish for the Christmas fair", kNote, "early finish"},
      {"School closes at 1pm for staff training", kNote, "closes at"},
      {"Finish 2pm", kNote, "a time of day"},
      {"Sports day", kNote, "no term or closure named"},
      {"Approved by the Cabinet on", kNote, "approved"},
      {"Published", kNote, "published"},
      {"INSET days (updated)", kClosed, "inset"},
      {"Terminal exams", kNote, "no term or closure named"},
      {"Midterm report", kNote, "no term or closure named"},
      // What cannot be told.
      {"School closes", kUnknown, "closes"},
      {"Term starts (INSET day)", kUnknown, "both \"term starts\" and \"inset\""},
      {"Term starts, term ends", kUnknown, "both \"term starts\" and \"term ends\""},
      {"", kUnknown, "no words"},
      {"--", kUnknown, "no words"},
  };
  for (const auto& c : cases) {
    const TermWords w = classify_term_words(c.text);
    EXPECT_EQ(term_class_name(w.kind), term_class_name(c.kind)) << c.text;
    EXPECT_EQ(w.by, c.by) << c.text;
    EXPECT_EQ(w.closure, c.closure) << c.text;
  }
  // A season alone is left for the days to tell (a holiday over school days
  // is not a note).
  EXPECT_TRUE(classify_term_words("Christmas").season);
  EXPECT_FALSE(classify_term_words("Christmas holidays").season);
}

TEST(TermWords, NormalisedFoldsCaseAccentsAndPunctuation) {
  EXPECT_EQ(normalised_words("Half-Term (Autumn)"), " half term autumn ");
  EXPECT_EQ(normalised_words("Gŵyl y Banc"), " gwyl y banc ");
  EXPECT_EQ(normalised_words("ŴŶÂ é"), " wya e ");
  EXPECT_EQ(normalised_words("\xC5"), " ");  // a lead byte at the end stays a separator
  EXPECT_EQ(normalised_words(""), " ");
}

// The nation a page's words tell, and the words that are no sign of one.
TEST(NationWords, APageTellsItsNationOnlyByItsOwnHolidaysAndWords) {
  struct Case {
    std::vector<std::string> lines;
    std::optional<Nation> nation;
  };
  const Case cases[] = {
      {{"Diwrnod HMS: Dydd Llun 1 Medi"}, Nation::kWales},
      {{"In-service day: Monday 18 August"}, Nation::kScotland},
      {{"Halloween: Monday 27 October - Friday 31 October 2025"}, Nation::kNorthernIreland},
      {{"St Patrick's Day: Tuesday 17 March 2026"}, Nation::kNorthernIreland},
      // A school named after the saint, a Halloween disco: any nation's.
      {{"St Patrick's Catholic Primary School", "Term starts: Thursday 3 September 2026"},
       std::nullopt},
      {{"Halloween disco: Friday 30 October 2026"}, std::nullopt},
  };
  for (const Case& c : cases) {
    const NationTold told = nation_told(c.lines);
    EXPECT_EQ(told.nation, c.nation) << c.lines.front();
  }
}

}  // namespace
}  // namespace lampcom
