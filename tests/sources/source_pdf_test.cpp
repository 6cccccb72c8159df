// PDF leaflets as lines and cells: the words of each page in reading order,
// a table's columns kept apart and in their places, larger type a heading.
#include <gtest/gtest.h>

#include "sources/source_readers.h"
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

TEST(SourcePdf, WhatHoldsNoTextIsRefused) {
  EXPECT_THROW(pdf_source(leaflet_pdf({{}})), SourceError);  // a page with nothing on it
  EXPECT_THROW(pdf_source("%PDF-1.4\nnot a PDF at all"), SourceError);
  std::string cut = leaflet_pdf({table_page()});
  cut.resize(cut.size() / 3);
  EXPECT_THROW(pdf_source(cut), SourceError);
}

}  // namespace
}  // namespace lampcom
