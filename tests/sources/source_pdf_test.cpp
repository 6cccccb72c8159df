// PDF leaflets as lines and cells: the words of each page in reading order,
// a table's columns kept apart and in their places, larger type a heading.
#include <gtest/gtest.h>

#include "sources/source_readers.h"
#include "tests/sources/block_leaflets.h"
#include "tests/sources/leaflet_pdf.h"
#include "tests/sources/source_shown.h"

namespace lampcom {
namespace {

using testing::leaflet_pdf;
using testing::LeafletPage;
using testing::shown;
using Lines = std::vector<std::string>;

// Columns at 60, 200 and 430 points, rows 17 points apart, a cell's second
// line 11 below its first.
LeafletPage table_page() {
  return {
      {60, 60, 18, "Old Forge Playgroup"},
      {60, 85, 10, "Term dates for 2025/26, as the council sets them."},
      {60, 110, 10, "Term"},
      {200, 110, 10, "Dates"},
      {430, 110, 10, "Half term"},
      {60, 127, 10, "Autumn 2025"},
      {200, 127, 10, "Monday 1st September to Friday 12th"},
      {430, 127, 10, "27th \xE2\x80\x93 31st October"},
      {200, 138, 10, "December (Party Day)"},
      {60, 155, 10, "Spring 2026"},
      {200, 155, 10, "Monday 5th January to Friday 27th March"},
      {200, 172, 10, "Monday 13th April to Friday 17th July"},
      {430, 172, 10, "25th \xE2\x80\x93 29th May"},
      {60, 240, 10, "Sessions run Monday to Friday in term time."},
  };
}

TEST(SourcePdf, ALeafletsTableKeepsItsColumnsApart) {
  EXPECT_EQ(shown(pdf_source(leaflet_pdf({table_page()}))),
            (Lines{
                "page 1, line 1 (h1): Old Forge Playgroup",
                "page 1, line 2: Term dates for 2025/26, as the council sets them.",
                "page 1, line 3 (table 1): Term | Dates | Half term",
                "page 1, line 4 (table 1): Autumn 2025 | Monday 1st September to Friday 12th "
                "December (Party Day) | 27th \xE2\x80\x93 31st October",
                "page 1, line 6 (table 1): Spring 2026 | Monday 5th January to Friday 27th March",
                "page 1, line 7 (table 1): \"\" | Monday 13th April to Friday 17th July | 25th "
                "\xE2\x80\x93 29th May",
                "page 1, line 8: Sessions run Monday to Friday in term time.",
            }));
}

TEST(SourcePdf, LinesComeInReadingOrderPageByPage) {
  // Set right to left and bottom up, as a leaflet's program may write them.
  const LeafletPage first = {{300, 200, 10, "Friday 24 October"},
                             {60, 200, 10, "Half term"},
                             {60, 100, 10, "Autumn Term 2025"}};
  const LeafletPage second = {{60, 100, 10, "Spring Term 2026"}};
  EXPECT_EQ(
      shown(pdf_source(leaflet_pdf({first, second}))),
      (Lines{"page 1, line 1: Autumn Term 2025", "page 1, line 2: Half term | Friday 24 October",
             "page 2, line 1: Spring Term 2026"}));
}

TEST(SourcePdf, RaisedLettersStayOnTheirLine) {
  // "1st" with its "st" set small and raised, as word processors print it.
  const LeafletPage page = {{60, 100, 10, "Monday 1"},
                            {0, 94.5, 6, "st", true},
                            {0, 100, 10, " September 2025", true},
                            {60, 130, 10, "Half term"}};
  EXPECT_EQ(shown(pdf_source(leaflet_pdf({page}))),
            (Lines{"page 1, line 1: Monday 1st September 2025", "page 1, line 2: Half term"}));
}

// March and April 2026 side by side as a calendar sets them, a grid of
// weekdays each: the months stand further apart than the days.
LeafletPage months_page() {
  LeafletPage page;
  const char* const weekdays[] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
  const struct {
    double x;
    const char* name;
    int first;  // the weekday of the 1st, Monday 0
  } months[] = {{50, "March 2026", 6}, {260, "April 2026", 2}};
  for (const auto& m : months) {
    page.push_back({m.x, 60, 10, m.name});
    for (int d = 0; d < 7; ++d) page.push_back({m.x + 24 * d, 76, 8, weekdays[d]});
    for (int day = 1, at = m.first; day <= 12 - m.first; ++day, ++at)
      page.push_back({m.x + 24 * (at % 7), 90 + 13.0 * (at / 7), 8, std::to_string(day)});
  }
  return page;
}

// Blocks set side by side are read each whole, top to bottom, left to right;
// a title across the page above them stays first, a line across below them
// last; each block's table is its own.
TEST(SourcePdf, BlocksSideBySideAreReadEachWhole) {
  LeafletPage short_title = testing::two_years_page();
  short_title.front().text = "Term dates";  // standing above the left block only
  LeafletPage untitled_inset_box = testing::inset_box_page();
  untitled_inset_box.erase(untitled_inset_box.begin() + 1);  // its "2025/26"
  const struct {
    const char* name;
    LeafletPage page;
    Lines lines;
  } cases[] = {
      {"two school years",
       testing::two_years_page(),
       {
           "page 1, line 1 (h1): Harbour Lane Primary School: term dates",
           "page 1, block 1 of 2, line 2 (h2): 2025/26",
           "page 1, block 1 of 2, line 3 (table 1): Term | Dates",
           "page 1, block 1 of 2, line 4 (table 1): Autumn term | 3 September \xE2\x80\x93 19 "
           "December",
           "page 1, block 1 of 2, line 5 (table 1): Half term | 27 \xE2\x80\x93 31 October",
           "page 1, block 1 of 2, line 6 (table 1): Spring term | 5 January \xE2\x80\x93 27 March",
           "page 1, block 1 of 2, line 7 (table 1): Half term | 16 \xE2\x80\x93 20 February",
           "page 1, block 1 of 2, line 8 (table 1): Summer term | 13 April \xE2\x80\x93 17 July",
           "page 1, block 1 of 2, line 9 (table 1): Half term | 25 \xE2\x80\x93 29 May",
           "page 1, block 2 of 2, line 10 (h2): 2026/27",
           "page 1, block 2 of 2, line 11 (table 2): Term | Dates",
           "page 1, block 2 of 2, line 12 (table 2): Autumn term | 2 September \xE2\x80\x93 18 "
           "December",
           "page 1, block 2 of 2, line 13 (table 2): Half term | 26 \xE2\x80\x93 30 October",
           "page 1, block 2 of 2, line 14 (table 2): Spring term | 4 January \xE2\x80\x93 26 March",
           "page 1, block 2 of 2, line 15 (table 2): Half term | 15 \xE2\x80\x93 19 February",
           "page 1, block 2 of 2, line 16 (table 2): Summer term | 12 April \xE2\x80\x93 21 July",
           "page 1, block 2 of 2, line 17 (table 2): Half term | 31 May \xE2\x80\x93 4 June",
           "page 1, line 18: Sessions run Monday to Friday in term time; the office is open in the "
           "holidays too.",
       }},
      // The box's lines stand between the table's rows: read across, its
      // dates would fall into the rows beside them.
      {"two school years under a title that stands above the left one",
       short_title,
       {
           "page 1, line 1 (h1): Term dates",
           "page 1, block 1 of 2, line 2 (h2): 2025/26",
           "page 1, block 1 of 2, line 3 (table 1): Term | Dates",
           "page 1, block 1 of 2, line 4 (table 1): Autumn term | 3 September \xE2\x80\x93 19 "
           "December",
           "page 1, block 1 of 2, line 5 (table 1): Half term | 27 \xE2\x80\x93 31 October",
           "page 1, block 1 of 2, line 6 (table 1): Spring term | 5 January \xE2\x80\x93 27 March",
           "page 1, block 1 of 2, line 7 (table 1): Half term | 16 \xE2\x80\x93 20 February",
           "page 1, block 1 of 2, line 8 (table 1): Summer term | 13 April \xE2\x80\x93 17 July",
           "page 1, block 1 of 2, line 9 (table 1): Half term | 25 \xE2\x80\x93 29 May",
           "page 1, block 2 of 2, line 10 (h2): 2026/27",
           "page 1, block 2 of 2, line 11 (table 2): Term | Dates",
           "page 1, block 2 of 2, line 12 (table 2): Autumn term | 2 September \xE2\x80\x93 18 "
           "December",
           "page 1, block 2 of 2, line 13 (table 2): Half term | 26 \xE2\x80\x93 30 October",
           "page 1, block 2 of 2, line 14 (table 2): Spring term | 4 January \xE2\x80\x93 26 March",
           "page 1, block 2 of 2, line 15 (table 2): Half term | 15 \xE2\x80\x93 19 February",
           "page 1, block 2 of 2, line 16 (table 2): Summer term | 12 April \xE2\x80\x93 21 July",
           "page 1, block 2 of 2, line 17 (table 2): Half term | 31 May \xE2\x80\x93 4 June",
           "page 1, line 18: Sessions run Monday to Friday in term time; the office is open in the "
           "holidays too.",
       }},
      // The box's lines stand between the table's rows and now and then
      // near one: read across, its dates would fall into the rows beside.
      // The table's heading set larger passes for no box: its first column
      // stands in the table's rows.
      {"a table beside a box of INSET days",
       testing::inset_box_page(),
       {
           "page 1, line 1 (h1): Kestrel Fields Primary",
           "page 1, block 1 of 2, line 2 (h2): 2025/26",
           "page 1, block 1 of 2, line 3 (table 1): Term | Starts | Ends",
           "page 1, block 1 of 2, line 4 (table 1): Autumn 1 | Wednesday 3 September 2025 | Friday "
           "24 October 2025",
           "page 1, block 1 of 2, line 5 (table 1): Autumn 2 | Monday 3 November 2025 | Friday 19 "
           "December 2025",
           "page 1, block 1 of 2, line 6 (table 1): Spring 1 | Monday 5 January 2026 | Friday 13 "
           "February 2026",
           "page 1, block 1 of 2, line 7 (table 1): Spring 2 | Monday 23 February 2026 | Friday 27 "
           "March 2026",
           "page 1, block 1 of 2, line 8 (table 1): Summer 1 | Monday 13 April 2026 | Friday 22 "
           "May "
           "2026",
           "page 1, block 1 of 2, line 9 (table 1): Summer 2 | Monday 1 June 2026 | Friday 17 July "
           "2026",
           "page 1, block 2 of 2, line 10 (h2): INSET days",
           "page 1, block 2 of 2, line 11: Tuesday 2 September 2025",
           "page 1, block 2 of 2, line 12: Friday 17 October 2025",
           "page 1, block 2 of 2, line 13: Friday 20 March 2026",
       }},
      {"a table with no heading of its own beside a box",
       untitled_inset_box,
       {
           "page 1, line 1 (h1): Kestrel Fields Primary",
           "page 1, block 1 of 2, line 2 (table 1): Term | Starts | Ends",
           "page 1, block 1 of 2, line 3 (table 1): Autumn 1 | Wednesday 3 September 2025 | Friday "
           "24 October 2025",
           "page 1, block 1 of 2, line 4 (table 1): Autumn 2 | Monday 3 November 2025 | Friday 19 "
           "December 2025",
           "page 1, block 1 of 2, line 5 (table 1): Spring 1 | Monday 5 January 2026 | Friday 13 "
           "February 2026",
           "page 1, block 1 of 2, line 6 (table 1): Spring 2 | Monday 23 February 2026 | Friday 27 "
           "March 2026",
           "page 1, block 1 of 2, line 7 (table 1): Summer 1 | Monday 13 April 2026 | Friday 22 "
           "May "
           "2026",
           "page 1, block 1 of 2, line 8 (table 1): Summer 2 | Monday 1 June 2026 | Friday 17 July "
           "2026",
           "page 1, block 2 of 2, line 9 (h2): INSET days",
           "page 1, block 2 of 2, line 10: Tuesday 2 September 2025",
           "page 1, block 2 of 2, line 11: Friday 17 October 2025",
           "page 1, block 2 of 2, line 12: Friday 20 March 2026",
       }},
      // Figures set small and raised after a date are a footnote's mark: no
      // part of the year, and the row stands where its dates do, below its
      // header, not where the mark does.
      {"a footnote's mark raised after a date",
       {{50, 110, 10, "Term"},
        {180, 110, 10, "Term starts"},
        {50, 128, 10, "Autumn term"},
        {180, 128, 10, "Thursday 2 September 2027"},
        {0, 124, 6, "1", true},
        {50, 146, 10, "Spring term"},
        {180, 146, 10, "Tuesday 4 January 2028"}},
       {
           "page 1, line 1 (table 1): Term | Term starts",
           "page 1, line 2 (table 1): Autumn term | Thursday 2 September 2027",
           "page 1, line 3 (table 1): Spring term | Tuesday 4 January 2028",
       }},
      // A list set two-up to fit the page: the same header row over each half.
      {"two tables of the same columns",
       {{50, 60, 9, "Date"},
        {130, 60, 9, "Event"},
        {320, 60, 9, "Date"},
        {400, 60, 9, "Event"},
        {50, 76, 9, "5th January"},
        {130, 76, 9, "Teacher Training Day"},
        {320, 76, 9, "13th April"},
        {400, 76, 9, "School Open"},
        {50, 92, 9, "6th January"},
        {130, 92, 9, "School Open"},
        {320, 92, 9, "22nd May"},
        {400, 92, 9, "Break up for Half Term"}},
       {
           "page 1, block 1 of 2, line 1 (table 1): Date | Event",
           "page 1, block 1 of 2, line 2 (table 1): 5th January | Teacher Training Day",
           "page 1, block 1 of 2, line 3 (table 1): 6th January | School Open",
           "page 1, block 2 of 2, line 4 (table 2): Date | Event",
           "page 1, block 2 of 2, line 5 (table 2): 13th April | School Open",
           "page 1, block 2 of 2, line 6 (table 2): 22nd May | Break up for Half Term",
       }},
      {"a calendar's months",
       months_page(),
       {
           "page 1, block 1 of 2, line 1 (h1): March 2026",
           "page 1, block 1 of 2, line 2 (table 1): Mo | Tu | We | Th | Fr | Sa | Su",
           "page 1, block 1 of 2, line 3 (table 1): \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | 1",
           "page 1, block 1 of 2, line 4 (table 1): 2 | 3 | 4 | 5 | 6",
           "page 1, block 2 of 2, line 5 (h1): April 2026",
           "page 1, block 2 of 2, line 6 (table 2): Mo | Tu | We | Th | Fr | Sa | Su",
           "page 1, block 2 of 2, line 7 (table 2): \"\" | \"\" | 1 | 2 | 3 | 4 | 5",
           "page 1, block 2 of 2, line 8 (table 2): 6 | 7 | 8 | 9 | 10",
       }},
      {"three terms in three columns",
       testing::three_terms_page(),
       {
           "page 1, line 1 (h1): Rowan Vale Infant School: term dates 2025/26",
           "page 1, block 1 of 3, line 2: Autumn term 2025",
           "page 1, block 1 of 3, line 3 (table 1): Starts | Wed 3 September",
           "page 1, block 1 of 3, line 4 (table 1): Half term | 27 \xE2\x80\x93 31 October",
           "page 1, block 1 of 3, line 5 (table 1): Ends | Fri 19 December",
           "page 1, block 2 of 3, line 6: Spring term 2026",
           "page 1, block 2 of 3, line 7 (table 2): Starts | Mon 5 January",
           "page 1, block 2 of 3, line 8 (table 2): Half term | 16 \xE2\x80\x93 20 February",
           "page 1, block 2 of 3, line 9 (table 2): Ends | Fri 27 March",
           "page 1, block 3 of 3, line 10: Summer term 2026",
           "page 1, block 3 of 3, line 11 (table 3): Starts | Mon 13 April",
           "page 1, block 3 of 3, line 12 (table 3): Half term | 25 \xE2\x80\x93 29 May",
           "page 1, block 3 of 3, line 13 (table 3): Ends | Fri 17 July",
       }},
  };
  for (const auto& c : cases)
    EXPECT_EQ(shown(pdf_source(leaflet_pdf({c.page}))), c.lines) << c.name;
}

// A table whose columns stand far apart has a gutter between each two of
// them from its header row down, yet each row is one term: one table. So is
// a table whose last column's header is set larger than its cells, one
// whose labels are set beside the middle of a wrapped cell, and one with a
// title above its first columns and a heading over its last.
TEST(SourcePdf, ATableWithColumnsFarApartStaysOneTable) {
  EXPECT_EQ(shown(pdf_source(leaflet_pdf({testing::wide_table_page()}))),
            (Lines{
                "page 1, line 1 (h1): Ashgrove Primary",
                "page 1, line 2: Term dates 2025/26",
                "page 1, line 3 (table 1): Term | Starts | Half term | Ends",
                "page 1, line 4 (table 1): Autumn | Wed 3 September 2025 | 27 \xE2\x80\x93 31 "
                "October | Fri 19 December",
                "page 1, line 5 (table 1): Spring | Mon 5 January 2026 | 16 \xE2\x80\x93 20 "
                "February | Fri 27 March",
                "page 1, line 6 (table 1): Summer | Mon 13 April 2026 | 25 \xE2\x80\x93 29 May | "
                "Fri 17 July",
            }));
  const struct {
    const char* name;
    LeafletPage page;
  } one_table[] = {
      {"its last column's header set larger",
       {
           {50, 60, 9, "Term"},
           {150, 60, 9, "Starts"},
           {300, 60, 12, "Ends"},
           {50, 76, 9, "Autumn"},
           {150, 76, 9, "3 September"},
           {300, 76, 9, "19 December"},
           {50, 92, 9, "Spring"},
           {150, 92, 9, "5 January"},
           {300, 92, 9, "27 March"},
           {50, 108, 9, "Summer"},
           {150, 108, 9, "13 April"},
           {300, 108, 9, "17 July"},
       }},
      {"its whole header row set larger",
       {
           {50, 60, 12, "Term"},
           {150, 60, 12, "Starts"},
           {300, 60, 12, "Ends"},
           {50, 76, 9, "Autumn"},
           {150, 76, 9, "3 September"},
           {300, 76, 9, "19 December"},
           {50, 92, 9, "Spring"},
           {150, 92, 9, "5 January"},
           {300, 92, 9, "27 March"},
       }},
      {"its labels beside the middle of wrapped cells",
       {
           {50, 60, 9, "Term"},
           {150, 60, 9, "Dates"},
           {50, 82, 9, "Autumn"},
           {150, 76, 9, "Wednesday 3 September to"},
           {150, 88, 9, "Friday 19 December"},
           {50, 110, 9, "Spring"},
           {150, 104, 9, "Monday 5 January to"},
           {150, 116, 9, "Friday 27 March"},
           {50, 138, 9, "Summer"},
           {150, 132, 9, "Monday 13 April to"},
           {150, 144, 9, "Friday 17 July"},
       }},
      // The title heads the first columns, "Half term" the last two.
      {"a title above it on the left, a heading over its last columns",
       {
           {50, 60, 12, "Term dates"},
           {330, 82, 9, "Half term"},
           {50, 96, 9, "Term"},
           {140, 96, 9, "Starts"},
           {330, 96, 9, "begins"},
           {420, 96, 9, "ends"},
           {50, 112, 9, "Autumn"},
           {140, 112, 9, "Wed 3 September 2025"},
           {330, 112, 9, "27 October"},
           {420, 112, 9, "31 October"},
           {50, 128, 9, "Spring"},
           {140, 128, 9, "Mon 5 January 2026"},
           {330, 128, 9, "16 February"},
           {420, 128, 9, "20 February"},
           {50, 144, 9, "Summer"},
           {140, 144, 9, "Mon 13 April 2026"},
           {330, 144, 9, "25 May"},
           {420, 144, 9, "29 May"},
       }},
  };
  for (const auto& c : one_table)
    for (const std::string& line : shown(pdf_source(leaflet_pdf({c.page}))))
      EXPECT_EQ(line.find("block"), std::string::npos) << c.name << ": " << line;
}

TEST(SourcePdf, WhatHoldsNoTextIsRefused) {
  EXPECT_THROW(pdf_source(leaflet_pdf({{}})), SourceError);  // a page with nothing on it
  EXPECT_THROW(pdf_source("%PDF-1.4\nnot a PDF at all"), SourceError);
  std::string cut = leaflet_pdf({table_page()});
  cut.resize(cut.size() / 3);
  EXPECT_THROW(pdf_source(cut), SourceError);
}

}  // namespace
}  // namespace lampcom
