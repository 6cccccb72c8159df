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

constexpr const char* kDash = "\xE2\x80\x93";

// A school's leaflet in two columns: autumn and spring on the left, summer
// and the bank holidays on the right, its INSET day as a footnote.
std::string two_column_leaflet() {
  const LeafletPage page = {
      {60, 60, 16, "Mossbrook Primary School"},
      {60, 82, 11, "Term dates 2026/27"},
      {60, 120, 12, "Autumn term 2026"},
      {60, 138, 10, "Term starts: Thursday 3 September*"},
      {60, 154, 10, std::string("Half term: 26 ") + kDash + " 30 October"},
      {60, 170, 10, "Term ends: Friday 18 December"},
      {60, 210, 12, "Spring term 2027"},
      {60, 228, 10, "Term starts: Tuesday 5 January"},
      {60, 244, 10, std::string("Half term: 15 ") + kDash + " 19 February"},
      {60, 260, 10, "Term ends: Thursday 25 March"},
      {320, 120, 12, "Summer term 2027"},
      {320, 138, 10, "Term starts: Monday 12 April"},
      {320, 154, 10, std::string("Half term: 31 May ") + kDash + " 4 June"},
      {320, 170, 10, "Term ends: Thursday 22 July"},
      {320, 210, 12, "Bank holidays"},
      {320, 228, 10, "Early May: Monday 3 May 2027"},
      {320, 244, 10, "Spring: Monday 31 May 2027"},
      {60, 780, 8, "* Wednesday 2 September 2026 is an INSET day: school is closed to pupils."},
  };
  return testing::leaflet_pdf({page});
}

// A council's booklet with a school year on each page, set as a table whose
// first days wrap onto a second line of their cell.
std::string year_per_page_leaflet() {
  auto year = [](const char* title, const char* a, const char* b, const char* c, const char* d,
                 const char* e, const char* f) {
    return LeafletPage{
        {60, 60, 16, "Wrenfield County Council"},
        {60, 82, 11, title},
        {60, 110, 10, "Term"},
        {160, 110, 10, "First day"},
        {290, 110, 10, "Half term"},
        {420, 110, 10, "Last day"},
        {60, 128, 10, "Autumn"},
        {160, 128, 10, a},
        {160, 140, 10, b},
        {290, 128, 10, "see below"},
        {420, 128, 10, c},
        {60, 160, 10, "Spring"},
        {160, 160, 10, d},
        {160, 172, 10, e},
        {290, 160, 10, "see below"},
        {420, 160, 10, f},
    };
  };
  LeafletPage first =
      year("School term dates 2026/27", "Thursday 3", "September 2026", "Friday 18 December 2026",
           "Tuesday 5", "January 2027", "Thursday 25 March 2027");
  first.push_back({60, 200, 10, "Summer: Monday 12 April 2027 to Thursday 22 July 2027"});
  first.push_back(
      {60, 220, 10,
       "Half terms: 26 to 30 October 2026, 15 to 19 February 2027, 31 May to 4 June 2027"});
  LeafletPage second =
      year("School term dates 2027/28", "Thursday 2", "September 2027", "Friday 17 December 2027",
           "Tuesday 4", "January 2028", "Friday 31 March 2028");
  second.push_back({60, 200, 10, "Summer: Tuesday 18 April 2028 to Friday 21 July 2028"});
  second.push_back(
      {60, 220, 10,
       "Half terms: 25 to 29 October 2027, 14 to 18 February 2028, 29 May to 2 June 2028"});
  return testing::leaflet_pdf({first, second});
}

// A council's table whose days carry footnote marks set small and raised,
// a term's name wrapped onto two lines of its cell, the footnotes below.
std::string footnotes_leaflet() {
  const LeafletPage page = {
      {60, 60, 16, "Oakbridge Borough Council"},
      {60, 82, 11, "Term dates 2027/28"},
      {50, 110, 9, "Term"},
      {150, 110, 9, "Term starts"},
      {310, 110, 9, "Half term"},
      {440, 110, 9, "Term ends"},
      {50, 128, 9, "Autumn term"},
      {150, 128, 9, "Thursday 2 September 2027"},
      {0, 125, 5, "1", true},
      {310, 128, 9, std::string("25 ") + kDash + " 29 October 2027"},
      {440, 128, 9, "Friday 17 December 2027"},
      {0, 125, 5, "2", true},
      {50, 150, 9, "Spring term"},
      {50, 162, 9, "(and Easter)"},
      {150, 150, 9, "Tuesday 4 January 2028"},
      {310, 150, 9, std::string("14 ") + kDash + " 18 February 2028"},
      {440, 150, 9, "Friday 31 March 2028"},
      {50, 184, 9, "Summer term"},
      {150, 184, 9, "Tuesday 18 April 2028"},
      {310, 184, 9, std::string("29 May ") + kDash + " 2 June 2028"},
      {440, 184, 9, "Friday 21 July 2028"},
      {0, 181, 5, "2", true},
      {60, 230, 8, "1 Wednesday 1 September 2027 is a training day: schools are closed to pupils."},
      {60, 242, 8, "2 Schools close at 2pm."},
      {60, 254, 8, "Schools are closed on the bank holidays in term."},
  };
  return testing::leaflet_pdf({page});
}

// A Welsh council's table on a landscape page, the terms across and the
// starts, half terms and ends down.
std::string landscape_leaflet() {
  const LeafletPage page = {
      {60, 60, 16, "Cyngor Sir Bryn Teg / Bryn Teg County Council"},
      {60, 82, 11, "School term dates 2027-28"},
      {200, 120, 10, "Autumn term 2027"},
      {400, 120, 10, "Spring term 2028"},
      {600, 120, 10, "Summer term 2028"},
      {60, 140, 10, "Term begins"},
      {200, 140, 10, "Thursday 2 September"},
      {400, 140, 10, "Tuesday 4 January"},
      {600, 140, 10, "Monday 24 April"},
      {60, 158, 10, "Half term"},
      {200, 158, 10, std::string("25 ") + kDash + " 29 October"},
      {400, 158, 10, std::string("14 ") + kDash + " 18 February"},
      {600, 158, 10, std::string("29 May ") + kDash + " 2 June"},
      {60, 176, 10, "Term ends"},
      {200, 176, 10, "Friday 17 December"},
      {400, 176, 10, "Friday 7 April"},
      {600, 176, 10, "Thursday 20 July"},
      {60, 210, 10, "Schools are closed on bank holidays: Monday 1 May 2028."},
  };
  return testing::leaflet_pdf({page}, true);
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
      // Leaflets in two columns, a school year a page with cells wrapped
      // onto two lines, a landscape table with the terms across.
      {"two-column-leaflet-2026-27.pdf", "2026", "england", 0,
       "03/09/2026-23/10/2026 02/11/2026-18/12/2026 05/01/2027-12/02/2027 22/02/2027-25/03/2027 "
       "12/04/2027-30/04/2027 04/05/2027-28/05/2027 07/06/2027-22/07/2027"},
      {"year-per-page-leaflet-2027-28.pdf", "2027", "england", 0,
       "02/09/2027-22/10/2027 01/11/2027-17/12/2027 04/01/2028-11/02/2028 21/02/2028-31/03/2028 "
       "18/04/2028-28/04/2028 02/05/2028-26/05/2028 05/06/2028-21/07/2028",
       "the school year 2026-27 on the page (page 1, line 4"},
      {"landscape-leaflet-2027-28.pdf", "2027", "wales", 0,
       "02/09/2027-22/10/2027 01/11/2027-17/12/2027 04/01/2028-11/02/2028 21/02/2028-07/04/2028 "
       "24/04/2028-28/04/2028 02/05/2028-26/05/2028 05/06/2028-20/07/2028"},
      {"footnotes-leaflet-2027-28.pdf", "2027", "england", 0,
       "02/09/2027-22/10/2027 01/11/2027-17/12/2027 04/01/2028-11/02/2028 21/02/2028-31/03/2028 "
       "18/04/2028-28/04/2028 02/05/2028-26/05/2028 05/06/2028-21/07/2028"},
      // Workbooks and CSV exports as council and school offices save them
      // (make_council_workbooks.py makes the workbooks).
      {"council-years-2026-27.xlsx", "2026", "england", 0,
       "03/09/2026-23/10/2026 02/11/2026-18/12/2026 05/01/2027-12/02/2027 22/02/2027-25/03/2027 "
       "12/04/2027-30/04/2027 04/05/2027-28/05/2027 07/06/2027-22/07/2027",
       "the school year 2027-28 on the page (sheet 2027-28, row 4"},
      {"office-halves-2027-28.ods", "2027", "england", 0,
       "02/09/2027-22/10/2027 01/11/2027-17/12/2027 05/01/2028-11/02/2028 21/02/2028-31/03/2028 "
       "18/04/2028-28/04/2028 02/05/2028-26/05/2028 05/06/2028-21/07/2028"},
      {"council-semicolon-1252-2026-27.csv", "2026", "england", 0,
       "03/09/2026-23/10/2026 02/11/2026-18/12/2026 05/01/2027-12/02/2027 22/02/2027-25/03/2027 "
       "12/04/2027-30/04/2027 04/05/2027-28/05/2027 07/06/2027-22/07/2027"},
      {"trust-unicode-text-2027-28.txt", "2027", "england", 0,
       "02/09/2027-22/10/2027 01/11/2027-17/12/2027 04/01/2028-11/02/2028 21/02/2028-31/03/2028 "
       "18/04/2028-28/04/2028 02/05/2028-26/05/2028 06/06/2028-21/07/2028"},
      {"school-quoted-cells-2026-27.csv", "2026", "england", 0,
       "03/09/2026-23/10/2026 02/11/2026-26/11/2026 30/11/2026-18/12/2026 05/01/2027-12/02/2027 "
       "22/02/2027-25/03/2027 12/04/2027-30/04/2027 04/05/2027-28/05/2027 07/06/2027-22/07/2027"},
      {"sc-glenardoch-council-2026-27.csv", "2026", "scotland", 1,
       "19/08/2026-24/09/2026 29/09/2026-09/10/2026 20/10/2026-18/12/2026 06/01/2027-12/02/2027 "
       "18/02/2027-25/03/2027 12/04/2027-30/04/2027 04/05/2027-01/07/2027",
       "line 4: \"Pupils return | Wednesday 19 August 2026\" (Wednesday 19/08/2026) has no end: "
       "read to Friday 18/12/2026"},
      {"ni-ardmore-ps-years-2026-27.xlsx", "2026", "northern-ireland", 0,
       "01/09/2026-23/10/2026 02/11/2026-18/12/2026 04/01/2027-12/02/2027 17/02/2027-16/03/2027 "
       "18/03/2027-25/03/2027 05/04/2027-30/04/2027 04/05/2027-28/05/2027 01/06/2027-30/06/2027",
       "the school year 2027-28 on the page (sheet Closures, row 4, cell 3"},
      {"school-text-formulas-2027-28.xlsx", "2027", "england", 0,
       "02/09/2027-22/10/2027 01/11/2027-17/12/2027 04/01/2028-11/02/2028 21/02/2028-31/03/2028 "
       "18/04/2028-28/04/2028 02/05/2028-25/05/2028 05/06/2028-21/07/2028"},
      // Holidays and the days pupils return, the summer given from its first
      // day only: the last half term stays dark, a finding.
      {"council-holidays-tab-1252-2027-28.txt", "2027", "england", 1,
       "02/09/2027-22/10/2027 01/11/2027-17/12/2027 04/01/2028-11/02/2028 21/02/2028-31/03/2028 "
       "18/04/2028-28/04/2028 02/05/2028-26/05/2028 05/06/2028-05/06/2028",
       "line 9: \"May half term | 29 May \xE2\x80\x93 2 June 2028 | Monday 5 June\" (a start, "
       "Monday 05/06/2028) has no end to pair with"},
      {"trust-five-columns-2026-27.xlsx", "2026", "england", 0,
       "03/09/2026-23/10/2026 02/11/2026-18/12/2026 05/01/2027-12/02/2027 22/02/2027-25/03/2027 "
       "12/04/2027-30/04/2027 04/05/2027-28/05/2027 08/06/2027-22/07/2027"},
      // A first day a weekday off; a sheet saved to CSV with its dates as
      // day numbers, which no rule may guess.
      {"school-weekday-off-2026-27.csv", "2026", "england", 1,
       "04/09/2026-23/10/2026 02/11/2026-18/12/2026 05/01/2027-12/02/2027 22/02/2027-25/03/2027 "
       "12/04/2027-30/04/2027 04/05/2027-28/05/2027 07/06/2027-22/07/2027",
       "\"Thursday 4 September 2026\" names a Thursday, but 04/09/2026 is a Friday"},
      {"export-serial-numbers-2027-28.csv", "2027", "england", 2, "",
       "line 2: \"46632\" looks like a spreadsheet's day number"},
      {"ysgol-tymhorau-2027-28.ods", "2027", "wales", 0,
       "02/09/2027-22/10/2027 01/11/2027-17/12/2027 04/01/2028-11/02/2028 21/02/2028-07/04/2028 "
       "24/04/2028-28/04/2028 02/05/2028-26/05/2028 05/06/2028-20/07/2028"},
      {"sc-lochmore-council-2027-28.xlsx", "2027", "scotland", 0,
       "18/08/2027-23/09/2027 28/09/2027-15/10/2027 25/10/2027-17/12/2027 05/01/2028-11/02/2028 "
       "17/02/2028-31/03/2028 18/04/2028-28/04/2028 02/05/2028-19/05/2028 23/05/2028-29/06/2028"},
      {"academy-published-date-2026-27.csv", "2026", "england", 0,
       "03/09/2026-23/10/2026 02/11/2026-18/12/2026 05/01/2027-12/02/2027 22/02/2027-25/03/2027 "
       "12/04/2027-30/04/2027 04/05/2027-28/05/2027 07/06/2027-22/07/2027",
       "1 entry outside the school year 01/09/2026 to 31/08/2027 left out"},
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
    const std::pair<const char*, std::string (*)()> leaflets[] = {
        {"council-leaflet-2027-28.pdf", council_leaflet},
        {"two-column-leaflet-2026-27.pdf", two_column_leaflet},
        {"year-per-page-leaflet-2027-28.pdf", year_per_page_leaflet},
        {"landscape-leaflet-2027-28.pdf", landscape_leaflet},
        {"footnotes-leaflet-2027-28.pdf", footnotes_leaflet},
    };
    for (const auto& [name, make] : leaflets)
      if (std::string(c.file) == name) {
        dir.write(c.file, make());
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
