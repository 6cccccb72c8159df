// PDF leaflets that set their term dates in blocks side by side, through
// `lampcom terms`: the year each makes, block by block, and a wide table
// that is one table.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "commands/terms_command.h"
#include "tests/fakes/temp_dir.h"
#include "tests/sources/block_leaflets.h"

namespace lampcom {
namespace {

using testing::TempDir;

const std::string kYear2025 =
    "FROM 03  SEPTEMBER 2025--------------->TO  24  OCTOBER   2025\n"
    "FROM 03  NOVEMBER  2025--------------->TO  19  DECEMBER  2025\n"
    "FROM 05  JANUARY   2026--------------->TO  13  FEBRUARY  2026\n"
    "FROM 23  FEBRUARY  2026--------------->TO  27  MARCH     2026\n"
    "FROM 13  APRIL     2026--------------->TO  01  MAY       2026\n"
    "FROM 05  MAY       2026--------------->TO  22  MAY       2026\n"
    "FROM 01  JUNE      2026--------------->TO  17  JULY      2026\n";

TEST(TermsLeaflets, BlocksSideBySideMakeTheYearOfTheirOwnBlock) {
  const struct {
    const char* name;
    testing::LeafletPage page;
    const char* year;
    int status;
    std::string periods;
    std::string said;  // a line of the output
  } cases[] = {
      // The other school year is said and left out, not a second year run
      // into the first; the operator asked for this one, so no finding.
      {"two years, the left one", testing::two_years_page(), "2025", 0, kYear2025,
       "leaflet.pdf: the school year 2026-27 on the page (page 1, block 2 of 2, line 12, cell 2: "
       "\"Autumn term | 2 September \xE2\x80\x93 18 December\" and 2 more term dates) is left "
       "out\n"},
      {"two years, the right one", testing::two_years_page(), "2026", 0,
       "FROM 02  SEPTEMBER 2026--------------->TO  23  OCTOBER   2026\n"
       "FROM 02  NOVEMBER  2026--------------->TO  18  DECEMBER  2026\n"
       "FROM 04  JANUARY   2027--------------->TO  12  FEBRUARY  2027\n"
       "FROM 22  FEBRUARY  2027--------------->TO  25  MARCH     2027\n"
       "FROM 12  APRIL     2027--------------->TO  30  APRIL     2027\n"
       "FROM 04  MAY       2027--------------->TO  28  MAY       2027\n"
       "FROM 07  JUNE      2027--------------->TO  21  JULY      2027\n",
       "leaflet.pdf: 194 pupil days\n"},
      // The box's INSET days close their own days, not the rows beside.
      {"a table beside a box of INSET days", testing::inset_box_page(), "2025", 0,
       "FROM 03  SEPTEMBER 2025--------------->TO  16  OCTOBER   2025\n"
       "FROM 20  OCTOBER   2025--------------->TO  24  OCTOBER   2025\n"
       "FROM 03  NOVEMBER  2025--------------->TO  19  DECEMBER  2025\n"
       "FROM 05  JANUARY   2026--------------->TO  13  FEBRUARY  2026\n"
       "FROM 23  FEBRUARY  2026--------------->TO  19  MARCH     2026\n"
       "FROM 23  MARCH     2026--------------->TO  27  MARCH     2026\n"
       "FROM 13  APRIL     2026--------------->TO  01  MAY       2026\n"
       "FROM 05  MAY       2026--------------->TO  22  MAY       2026\n"
       "FROM 01  JUNE      2026--------------->TO  17  JULY      2026\n",
       "leaflet.pdf: 190 pupil days\n"},
      {"three terms in three columns", testing::three_terms_page(), "2025", 0, kYear2025,
       "leaflet.pdf: 192 pupil days\n"},
      {"a wide table", testing::wide_table_page(), "2025", 0, kYear2025,
       "leaflet.pdf: 192 pupil days\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.write("leaflet.pdf", testing::leaflet_pdf({c.page}));
    const std::vector<std::string_view> args = {"leaflet.pdf", "-o",     "T",
                                                "--dry-run",   "--year", c.year};
    std::ostringstream out, err;
    const int status = terms_command(args, dir.path().string(), out, err);
    std::string periods;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
      if (line.starts_with("FROM ")) periods += line + "\n";
    EXPECT_EQ(status, c.status) << c.name << "\n" << out.str() << err.str();
    EXPECT_EQ(periods, c.periods) << c.name;
    EXPECT_NE(out.str().find(c.said), std::string::npos) << c.name << "\n" << out.str();
  }
}

}  // namespace
}  // namespace lampcom
