// Term-date pages in the shapes schools, trusts and councils in England and
// Wales publish them, through `lampcom terms`: each page's year, as periods,
// and its status. A page's own mistake is read only where one reading is
// safe, and then named.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "commands/terms_command.h"
#include "tests/fakes/temp_dir.h"
#include "tests/sources/leaflet_pdf.h"

namespace lampcom {
namespace {

using testing::LeafletPage;
using testing::TempDir;

const std::string kPages = std::string(LAMPCOM_SOURCE_DIR) + "/tests/terms/pages/";

// A council's leaflet: a table of terms set out in columns, its bank
// holidays and the day it was approved below.
std::string council_leaflet() {
  const LeafletPage page = {
      {60, 60, 16, "Castleford Vale Council"},
      {60, 82, 11, "School term and holiday dates 2027/28"},
      {60, 110, 10, "Term"},
      {160, 110, 10, "Term begins"},
      {290, 110, 10, "Half term"},
      {420, 110, 10, "Term ends"},
      {60, 128, 10, "Autumn 2027"},
      {160, 128, 10, "Thursday 2 September"},
      {290, 128, 10, "25 \xE2\x80\x93 29 October"},
      {420, 128, 10, "Friday 17 December"},
      {60, 146, 10, "Spring 2028"},
      {160, 146, 10, "Tuesday 4 January"},
      {290, 146, 10, "14 \xE2\x80\x93 18 February"},
      {420, 146, 10, "Friday 31 March"},
      {60, 164, 10, "Summer 2028"},
      {160, 164, 10, "Tuesday 18 April"},
      {290, 164, 10, "29 May \xE2\x80\x93 2 June"},
      {420, 164, 10, "Friday 21 July"},
      {60, 200, 10, "Schools are closed on bank holidays. Each school sets its own training days."},
      {60, 800, 8, "Approved by the Cabinet on 11 March 2027."},
  };
  return testing::leaflet_pdf({page});
}

// The periods the FROM/TO extraction prints, as "dd/mm/yyyy-dd/mm/yyyy" each.
std::string periods(const std::string& out) {
  static const std::regex from_to(
      R"(FROM (\d\d)\s+(\w+)\s+(\d{4})-+>TO\s+(\d\d)\s+(\w+)\s+(\d{4}))");
  static const char* const kMonths[] = {"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                                        "MAY",       "JUNE",     "JULY",     "AUGUST",
                                        "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};
  auto month = [](const std::string& name) {
    for (int m = 0; m < 12; ++m)
      if (name == kMonths[m]) return (m < 9 ? "0" : "") + std::to_string(m + 1);
    return std::string("??");
  };
  std::string list;
  for (std::sregex_iterator it(out.begin(), out.end(), from_to), end; it != end; ++it) {
    const std::smatch& m = *it;
    if (!list.empty()) list += ' ';
    list += m[1].str() + "/" + month(m[2].str()) + "/" + m[3].str() + "-" + m[4].str() + "/" +
            month(m[5].str()) + "/" + m[6].str();
  }
  return list;
}

TEST(TermPageShapes, EachPageMakesItsYear) {
  struct Case {
    const char* file;
    const char* year;
    const char* nation;
    int status;
    const char* periods;
    const char* said = "";  // a finding the page is due
  };
  const Case cases[] = {
      // Pasted from school, trust and council pages: halves and terms 1-6,
      // bullets, week counts, labels after dates, "Schools close" and
      // "Schools return" pairs, sentences of "Schools close on ... and
      // reopen on ...", half terms given as "w/c" their Monday or as
      // beginning "at the end of the day" a term's last, a term's INSET
      // days in brackets beside its first or last day, a
      // table copied with its tabs.
      {"trust-halves-bullets-2026-27.txt", "2026", "england", 0,
       "03/09/2026-23/10/2026 02/11/2026-18/12/2026 05/01/2027-12/02/2027 22/02/2027-25/03/2027 "
       "12/04/2027-30/04/2027 04/05/2027-28/05/2027 08/06/2027-22/07/2027"},
      {"trust-terms-1-6-2027-28.txt", "2027", "england", 0,
       "02/09/2027-22/10/2027 01/11/2027-17/12/2027 04/01/2028-09/02/2028 11/02/2028-11/02/2028 "
       "21/02/2028-31/03/2028 18/04/2028-28/04/2028 02/05/2028-26/05/2028 06/06/2028-21/07/2028"},
      {"trust-weeks-notes-2026-27.txt", "2026", "england", 0,
       "03/09/2026-23/10/2026 02/11/2026-18/12/2026 05/01/2027-12/02/2027 22/02/2027-25/03/2027 "
       "12/04/2027-30/04/2027 04/05/2027-28/05/2027 07/06/2027-22/07/2027"},
      {"council-labels-after-2026-27.txt", "2026", "england", 0,
       "03/09/2026-23/10/2026 02/11/2026-18/12/2026 05/01/2027-12/02/2027 22/02/2027-25/03/2027 "
       "12/04/2027-30/04/2027 04/05/2027-28/05/2027 07/06/2027-22/07/2027"},
      {"council-close-return-2027-28.txt", "2027", "england", 0,
       "02/09/2027-22/10/2027 01/11/2027-17/12/2027 04/01/2028-11/02/2028 21/02/2028-31/03/2028 "
       "18/04/2028-28/04/2028 02/05/2028-26/05/2028 05/06/2028-21/07/2028"},
      {"council-sentences-2026-27.txt", "2026", "england", 0,
       "03/09/2026-23/10/2026 02/11/2026-18/12/2026 05/01/2027-12/02/2027 22/02/2027-25/03/2027 "
       "12/04/2027-30/04/2027 04/05/2027-28/05/2027 07/06/2027-22/07/2027"},
      {"pasted-week-commencing-2026-27.txt", "2026", "england", 0,
       "03/09/2026-23/10/2026 02/11/2026-18/12/2026 05/01/2027-12/02/2027 22/02/2027-25/03/2027 "
       "12/04/2027-30/04/2027 04/05/2027-28/05/2027 07/06/2027-24/06/2027 28/06/2027-22/07/2027"},
      {"pasted-date-then-label-2027-28.txt", "2027", "england", 0,
       "02/09/2027-22/10/2027 01/11/2027-17/12/2027 05/01/2028-11/02/2028 21/02/2028-31/03/2028 "
       "18/04/2028-28/04/2028 02/05/2028-26/05/2028 05/06/2028-21/07/2028"},
      {"pasted-brackets-2026-27.txt", "2026", "england", 0,
       "02/09/2026-23/10/2026 02/11/2026-18/12/2026 05/01/2027-12/02/2027 22/02/2027-25/03/2027 "
       "12/04/2027-30/04/2027 04/05/2027-28/05/2027 07/06/2027-22/07/2027"},
      {"pasted-tabs-table-2026-27.txt", "2026", "england", 0,
       "03/09/2026-23/10/2026 02/11/2026-18/12/2026 05/01/2027-11/02/2027 22/02/2027-25/03/2027 "
       "12/04/2027-30/04/2027 04/05/2027-28/05/2027 07/06/2027-22/07/2027"},
      // Welsh, beside English and alone (a saved table whose weekdays are short,
      // "Mawrth" Tuesday and not March), and an export's bilingual key dates.
      {"ysgol-bilingual-2026-27.txt", "2026", "wales", 0,
       "02/09/2026-23/10/2026 02/11/2026-18/12/2026 05/01/2027-12/02/2027 22/02/2027-19/03/2027 "
       "05/04/2027-30/04/2027 04/05/2027-28/05/2027 07/06/2027-24/06/2027 28/06/2027-20/07/2027"},
      {"ysgol-key-dates-2027-28.csv", "2027", "wales", 0,
       "02/09/2027-22/10/2027 01/11/2027-17/12/2027 04/01/2028-11/02/2028 21/02/2028-07/04/2028 "
       "24/04/2028-28/04/2028 02/05/2028-26/05/2028 05/06/2028-20/07/2028"},
      {"ysgol-saved-table-2026-27.html", "2026", "wales", 0,
       "03/09/2026-23/10/2026 02/11/2026-18/12/2026 05/01/2027-12/02/2027 22/02/2027-19/03/2027 "
       "05/04/2027-30/04/2027 04/05/2027-28/05/2027 07/06/2027-24/06/2027 28/06/2027-20/07/2027"},
      {"ysgol-welsh-only-2027-28.txt", "2027", "wales", 0,
       "02/09/2027-22/10/2027 01/11/2027-25/11/2027 29/11/2027-17/12/2027 04/01/2028-11/02/2028 "
       "21/02/2028-07/04/2028 25/04/2028-28/04/2028 02/05/2028-26/05/2028 05/06/2028-21/07/2028"},
      // Saved pages as school sites write them: a column for each half or each
      // part of a term, a column for each term with rows of starts and ends, definition lists, bold
      // labels, accordions of <br>
      // lines, a row that holds only the year.
      {"saved-half-columns-2027-28.html", "2027", "england", 0,
       "02/09/2027-22/10/2027 01/11/2027-17/12/2027 04/01/2028-11/02/2028 21/02/2028-31/03/2028 "
       "18/04/2028-28/04/2028 02/05/2028-26/05/2028 06/06/2028-21/07/2028"},
      {"saved-term-parts-columns-2026-27.html", "2026", "england", 0,
       "03/09/2026-23/10/2026 02/11/2026-18/12/2026 05/01/2027-12/02/2027 22/02/2027-25/03/2027 "
       "12/04/2027-30/04/2027 04/05/2027-28/05/2027 07/06/2027-22/07/2027"},
      {"saved-definition-list-2026-27.html", "2026", "england", 0,
       "03/09/2026-23/10/2026 02/11/2026-18/12/2026 05/01/2027-12/02/2027 22/02/2027-25/03/2027 "
       "12/04/2027-30/04/2027 04/05/2027-28/05/2027 08/06/2027-22/07/2027"},
      {"saved-strong-labels-2027-28.html", "2027", "england", 0,
       "02/09/2027-22/10/2027 01/11/2027-17/12/2027 04/01/2028-11/02/2028 21/02/2028-31/03/2028 "
       "18/04/2028-28/04/2028 02/05/2028-26/05/2028 06/06/2028-21/07/2028"},
      {"saved-accordion-br-2026-27.html", "2026", "england", 0,
       "03/09/2026-23/10/2026 02/11/2026-18/12/2026 05/01/2027-12/02/2027 22/02/2027-25/03/2027 "
       "12/04/2027-30/04/2027 04/05/2027-28/05/2027 07/06/2027-21/07/2027"},
      {"saved-terms-across-2026-27.html", "2026", "england", 0,
       "03/09/2026-23/10/2026 02/11/2026-18/12/2026 05/01/2027-12/02/2027 22/02/2027-25/03/2027 "
       "12/04/2027-30/04/2027 04/05/2027-28/05/2027 07/06/2027-25/06/2027 29/06/2027-22/07/2027"},
      {"saved-year-rows-2026-27.html", "2026", "england", 0,
       "03/09/2026-23/10/2026 02/11/2026-18/12/2026 05/01/2027-12/02/2027 22/02/2027-25/03/2027 "
       "12/04/2027-30/04/2027 04/05/2027-28/05/2027 07/06/2027-22/07/2027"},
      // Exports of school information systems: "Event,Start,End",
      // "Date,Description" with single days or ranges (half terms that
      // "begin" on their Friday, "end" on their Sunday), two-digit years, a
      // workbook whose second sheet holds a residential trip.
      {"events-export-2026-27.csv", "2026", "england", 0,
       "03/09/2026-23/10/2026 02/11/2026-18/12/2026 05/01/2027-12/02/2027 22/02/2027-25/03/2027 "
       "12/04/2027-30/04/2027 04/05/2027-28/05/2027 07/06/2027-22/07/2027"},
      {"date-description-2027-28.csv", "2027", "england", 0,
       "02/09/2027-22/10/2027 01/11/2027-17/12/2027 04/01/2028-11/02/2028 21/02/2028-31/03/2028 "
       "18/04/2028-28/04/2028 02/05/2028-26/05/2028 05/06/2028-21/07/2028"},
      {"sims-range-cells-2027-28.csv", "2027", "england", 0,
       "02/09/2027-22/10/2027 01/11/2027-17/12/2027 04/01/2028-11/02/2028 21/02/2028-31/03/2028 "
       "18/04/2028-28/04/2028 02/05/2028-26/05/2028 06/06/2028-21/07/2028"},
      {"sims-two-digit-2026-27.csv", "2026", "england", 0,
       "03/09/2026-23/10/2026 02/11/2026-18/12/2026 05/01/2027-12/02/2027 22/02/2027-25/03/2027 "
       "12/04/2027-30/04/2027 04/05/2027-28/05/2027 08/06/2027-22/07/2027"},
      {"sims-key-dates-2026-27.csv", "2026", "england", 1,
       "03/09/2026-23/10/2026 02/11/2026-18/12/2026 05/01/2027-12/02/2027 22/02/2027-25/03/2027 "
       "12/04/2027-30/04/2027 04/05/2027-28/05/2027 07/06/2027-22/07/2027",
       "line 5: \"Autumn Half Term Begins\" (Friday 23/10/2026): read as the last day of term "
       "before it"},
      {"sis-export-2027-28.xlsx", "2027", "england", 1,
       "02/09/2027-22/10/2027 01/11/2027-17/12/2027 04/01/2028-11/02/2028 21/02/2028-31/03/2028 "
       "18/04/2028-28/04/2028 02/05/2028-26/05/2028 06/06/2028-21/07/2028",
       "sheet Events, row 3: \"Year 6 Residential | 19/06/2028 | 21/06/2028\" is a note over 3 "
       "school days"},
      // Messy text: copied out of a PDF viewer (lines broken inside ranges,
      // a hyphenated word, the page's header and footer between), a word
      // processor's table with its columns run together or set a cell to a
      // line, an e-mail of sentences, a page of two school years, key dates
      // mixing events and closures, a month calendar saved as a table,
      // entities, non-breaking and zero-width spaces and superscript
      // ordinals, misspelt months beside a weekday that does not fit.
      {"pdf-copy-broken-lines-2026-27.txt", "2026", "england", 0,
       "03/09/2026-23/10/2026 02/11/2026-18/12/2026 05/01/2027-12/02/2027 22/02/2027-25/03/2027 "
       "12/04/2027-30/04/2027 04/05/2027-28/05/2027 07/06/2027-22/07/2027"},
      {"word-table-run-together-2026-27.txt", "2026", "england", 0,
       "03/09/2026-23/10/2026 02/11/2026-18/12/2026 05/01/2027-12/02/2027 22/02/2027-25/03/2027 "
       "12/04/2027-30/04/2027 04/05/2027-28/05/2027 07/06/2027-22/07/2027"},
      {"word-table-one-under-another-2026-27.txt", "2026", "england", 0,
       "03/09/2026-23/10/2026 02/11/2026-18/12/2026 05/01/2027-12/02/2027 22/02/2027-25/03/2027 "
       "12/04/2027-30/04/2027 04/05/2027-28/05/2027 07/06/2027-22/07/2027"},
      {"newsletter-prose-2026-27.txt", "2026", "england", 1,
       "03/09/2026-23/10/2026 02/11/2026-18/12/2026 05/01/2027-12/02/2027 22/02/2027-25/03/2027 "
       "12/04/2027-30/04/2027 04/05/2027-28/05/2027 07/06/2027-22/07/2027",
       "(Monday 12/04/2027) has no end: read to Friday 28/05/2027"},
      {"two-years-2026-28.txt", "2027", "england", 0,
       "02/09/2027-22/10/2027 01/11/2027-17/12/2027 04/01/2028-11/02/2028 21/02/2028-31/03/2028 "
       "18/04/2028-28/04/2028 02/05/2028-26/05/2028 05/06/2028-21/07/2028",
       "the school year 2026-27 on the page (line 5: "},
      {"key-dates-mixed-2027-28.txt", "2027", "england", 1,
       "02/09/2027-22/10/2027 01/11/2027-17/12/2027 04/01/2028-11/02/2028 21/02/2028-31/03/2028 "
       "18/04/2028-28/04/2028 02/05/2028-26/05/2028 05/06/2028-21/07/2028",
       "\"Monday 15 May \xE2\x80\x93 Thursday 18 May 2028 \xE2\x80\x93 Year 6 SATs week\" is a "
       "note over 4 school days"},
      {"month-calendar-table-2026-27.html", "2026", "england", 0,
       "03/09/2026-23/10/2026 02/11/2026-18/12/2026 05/01/2027-12/02/2027 22/02/2027-25/03/2027 "
       "12/04/2027-30/04/2027 04/05/2027-28/05/2027 07/06/2027-22/07/2027"},
      {"nbsp-smart-quotes-2027-28.html", "2027", "england", 0,
       "02/09/2027-22/10/2027 01/11/2027-17/12/2027 04/01/2028-11/02/2028 21/02/2028-31/03/2028 "
       "18/04/2028-28/04/2028 02/05/2028-26/05/2028 05/06/2028-21/07/2028"},
      {"typos-pasted-2026-27.txt", "2026", "england", 2, "",
       "line 10: \"Mon 5th January 2027\" names a Monday, but 05/01/2027 is a Tuesday"},
      // A Scottish newsletter of sentences, and a Northern Irish leaflet
      // copied out of a PDF viewer, its closures beside their names.
      {"sc-newsletter-2026-27.txt", "2026", "scotland", 1,
       "19/08/2026-24/09/2026 29/09/2026-09/10/2026 19/10/2026-22/12/2026 06/01/2027-12/02/2027 "
       "18/02/2027-01/04/2027 19/04/2027-30/04/2027 04/05/2027-05/05/2027 07/05/2027-01/07/2027",
       "(Wednesday 19/08/2026) has no end: read to Friday 09/10/2026"},
      {"ni-pdf-copy-2027-28.txt", "2027", "northern-ireland", 1,
       "01/09/2027-29/10/2027 08/11/2027-25/11/2027 29/11/2027-21/12/2027 05/01/2028-16/02/2028 "
       "21/02/2028-16/03/2028 20/03/2028-06/04/2028 24/04/2028-28/04/2028 02/05/2028-26/05/2028 "
       "30/05/2028-30/06/2028",
       "(Wednesday 01/09/2027) has no end: read to Tuesday 21/12/2027"},
      // A council's leaflet, set in columns, its approval date below.
      {"council-leaflet-2027-28.pdf", "2027", "england", 0,
       "02/09/2027-22/10/2027 01/11/2027-17/12/2027 04/01/2028-11/02/2028 21/02/2028-31/03/2028 "
       "18/04/2028-28/04/2028 02/05/2028-26/05/2028 05/06/2028-21/07/2028"},
      // Page mistakes: a half term to a Saturday named Friday, a term's year
      // a year out, a holiday from Saturday to Sunday, a term that starts on
      // a bank holiday before its INSET day, "24st".
      {"mistakes-pasted-2026-27.txt", "2026", "england", 1,
       "03/09/2026-23/10/2026 02/11/2026-18/12/2026 05/01/2027-12/02/2027 22/02/2027-25/03/2027 "
       "12/04/2027-30/04/2027 04/05/2027-28/05/2027 07/06/2027-24/06/2027 28/06/2027-22/07/2027",
       "line 6: \"Friday 31st October 2026\" names a Friday, but 31/10/2026 is a Saturday"},
      {"mistakes-saved-2027-28.html", "2027", "england", 1,
       "02/09/2027-22/10/2027 01/11/2027-17/12/2027 05/01/2028-11/02/2028 21/02/2028-31/03/2028 "
       "18/04/2028-28/04/2028 02/05/2028-26/05/2028 05/06/2028-21/07/2028",
       "\"Thursday 2nd September 2026\" has the year 2026, which neither its weekday nor the "
       "school year fits: read as 02/09/2027"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string path = kPages + c.file;
    if (std::string(c.file) == "council-leaflet-2027-28.pdf") {
      dir.write(c.file, council_leaflet());
      path = dir.file(c.file).string();
    }
    const std::vector<std::string> args = {path,   "-o",       "T",      "--year",
                                           c.year, "--nation", c.nation, "--dry-run"};
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out, err;
    const int status = terms_command(views, dir.path().string(), out, err);
    EXPECT_EQ(status, c.status) << c.file << "\n" << out.str() << err.str();
    EXPECT_EQ(periods(out.str()), c.periods) << c.file << "\n" << out.str();
    EXPECT_NE((out.str() + err.str()).find(c.said), std::string::npos) << c.file << "\n"
                                                                       << out.str() << err.str();
  }
}

}  // namespace
}  // namespace lampcom
