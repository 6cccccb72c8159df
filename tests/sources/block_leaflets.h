#pragma once
// Leaflet pages that set their term dates in blocks side by side, and one
// wide table that must stay one, for the PDF reader's tests and the term
// dates read from them.
#include "tests/sources/leaflet_pdf.h"

namespace lampcom::testing {

// A title across the page, then 2025/26 on the left and 2026/27 on the
// right, each a heading over a table of its own (Term | Dates), its dates
// without their years; a line across the page below.
LeafletPage two_years_page();

// The terms of 2025/26 as a table (Term | Starts | Ends) under the heading
// "2025/26", set larger, beside a box of INSET days set to a leading of its
// own: one before the autumn term starts, two in term.
LeafletPage inset_box_page();

// 2025/26's three terms in three columns, each headed by its term and
// holding rows of its own (Starts | date, Half term | dates, Ends | date).
LeafletPage three_terms_page();

// 2025/26 as one table of four columns far apart (Term | Starts | Half term
// | Ends), each row one term, under a title set to the left.
LeafletPage wide_table_page();

}  // namespace lampcom::testing
