/*
 * Builds leaflet pages of school term dates as flat lists of text pieces, each with an x, a y, a
 * size and its text. The layouts differ in what shares a line: two years side by side, a box set
 * between a table's rows, three terms in columns, and one wide table. Tables go through add_rows,
 * while headings and loose text are placed directly. Pieces stand in the order they were added,
 * not sorted by position, and a larger y is further down.
 */
#include "tests/sources/block_leaflets.h"

#include <string>
#include <vector>

namespace lampcom::testing {
namespace {

// Rows of a leaflet's table: its columns' x, each row's cells.
void add_rows(LeafletPage& page, double y, double pitch, const std::vector<double>& xs,
              const std::vector<std::vector<std::string>>& rows, double size = 9) {
  // y is the function's own copy and moves on after each row, even one with no text. From 110 at a
  // pitch of 15, seven rows stand at 110, 125 and so on to 200.
  for (const auto& row : rows) {
    // Stops at the shorter of the two lists, so cells beyond the last column are dropped. An empty
    // cell adds no piece, yet the cells after it keep their columns.
    for (std::size_t c = 0; c < row.size() && c < xs.size(); ++c)
      if (!row[c].empty()) page.push_back({xs[c], y, size, row[c]});
    y += pitch;
  }
}

}  // namespace

LeafletPage two_years_page() {
  LeafletPage page = {{50, 50, 16, "Harbour Lane Primary School: term dates"},
                      {50, 90, 11, "2025/26"},
                      {320, 90, 11, "2026/27"}};
  add_rows(page, 110, 15, {50, 135},
           {{"Term", "Dates"},
            {"Autumn term", "3 September \xE2\x80\x93 19 December"},
            {"Half term", "27 \xE2\x80\x93 31 October"},
            {"Spring term", "5 January \xE2\x80\x93 27 March"},
            {"Half term", "16 \xE2\x80\x93 20 February"},
            {"Summer term", "13 April \xE2\x80\x93 17 July"},
            {"Half term", "25 \xE2\x80\x93 29 May"}});
  // Same y and pitch as the first table, so each line holds both years: at y 125, "Autumn term"
  // stands at x 50 and again at 320.
  add_rows(page, 110, 15, {320, 405},
           {{"Term", "Dates"},
            {"Autumn term", "2 September \xE2\x80\x93 18 December"},
            {"Half term", "26 \xE2\x80\x93 30 October"},
            {"Spring term", "4 January \xE2\x80\x93 26 March"},
            {"Half term", "15 \xE2\x80\x93 19 February"},
            {"Summer term", "12 April \xE2\x80\x93 21 July"},
            {"Half term", "31 May \xE2\x80\x93 4 June"}});
  page.push_back({50, 230, 9,
                  "Sessions run Monday to Friday in term time; the office is open in the "
                  "holidays too."});
  return page;
}

LeafletPage inset_box_page() {
  LeafletPage page = {{50, 50, 16, "Kestrel Fields Primary"}, {50, 75, 11, "2025/26"}};
  add_rows(page, 90, 16, {50, 125, 290},
           {{"Term", "Starts", "Ends"},
            {"Autumn 1", "Wednesday 3 September 2025", "Friday 24 October 2025"},
            {"Autumn 2", "Monday 3 November 2025", "Friday 19 December 2025"},
            {"Spring 1", "Monday 5 January 2026", "Friday 13 February 2026"},
            {"Spring 2", "Monday 23 February 2026", "Friday 27 March 2026"},
            {"Summer 1", "Monday 13 April 2026", "Friday 22 May 2026"},
            {"Summer 2", "Monday 1 June 2026", "Friday 17 July 2026"}});
  // The box's lines stand between the table's rows, at a leading of 13.5.
  page.push_back({445, 98, 11, "INSET days"});
  // These fall at 113, 126.5 and 140, while the table's rows run 90, 106, 122, 138, 154. The last
  // is only 2 from a table row without belonging to it.
  add_rows(page, 113, 13.5, {445},
           {{"Tuesday 2 September 2025"}, {"Friday 17 October 2025"}, {"Friday 20 March 2026"}});
  return page;
}

LeafletPage three_terms_page() {
  LeafletPage page = {{50, 50, 16, "Rowan Vale Infant School: term dates 2025/26"}};
  const double xs[] = {50, 230, 410};
  const char* const terms[] = {"Autumn term 2025", "Spring term 2026", "Summer term 2026"};
  const std::vector<std::vector<std::string>> rows[] = {
      {{"Starts", "Wed 3 September"},
       {"Half term", "27 \xE2\x80\x93 31 October"},
       {"Ends", "Fri 19 December"}},
      {{"Starts", "Mon 5 January"},
       {"Half term", "16 \xE2\x80\x93 20 February"},
       {"Ends", "Fri 27 March"}},
      {{"Starts", "Mon 13 April"},
       {"Half term", "25 \xE2\x80\x93 29 May"},
       {"Ends", "Fri 17 July"}}};
  // Each term is a table of its own, with dates 60 to the right of the labels: x 50 and 110, 230
  // and 290, 410 and 470. All three share their y values, so the line at 108 reads "Starts" three
  // times. The year stands only in the headings.
  for (int t = 0; t < 3; ++t) {
    page.push_back({xs[t], 90, 9, terms[t]});
    add_rows(page, 108, 15, {xs[t], xs[t] + 60}, rows[t]);
  }
  return page;
}

LeafletPage wide_table_page() {
  LeafletPage page = {{50, 50, 16, "Ashgrove Primary"}, {50, 75, 9, "Term dates 2025/26"}};
  // Only the "Starts" cells carry a year; the half term and end dates in the same row have none.
  add_rows(page, 100, 16, {50, 160, 310, 450},
           {{"Term", "Starts", "Half term", "Ends"},
            {"Autumn", "Wed 3 September 2025", "27 \xE2\x80\x93 31 October", "Fri 19 December"},
            {"Spring", "Mon 5 January 2026", "16 \xE2\x80\x93 20 February", "Fri 27 March"},
            {"Summer", "Mon 13 April 2026", "25 \xE2\x80\x93 29 May", "Fri 17 July"}});
  return page;
}

}  // namespace lampcom::testing
