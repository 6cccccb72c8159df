/*
 * Draws a calendar year on a single PDF page and returns its bytes. The layout is fixed: constants
 * stack the heading, the month grid, the legend and the findings from the top down, each starting
 * where the one above ends. The place of a day is worked out in one function, which the drawing
 * uses too, so a caller asking for a cell gets the box that was painted. The drawing steps share
 * one cairo context, whose colour, font and line width carry over, so each step sets what it needs
 * before it paints.
 */
#include "renderers/calendar_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <stdexcept>
#include <string>

#include "renderers/pdf_page.h"
#include "renderers/pdf_text.h"

namespace lampcom {
namespace {

// The page: margins that every printer manages, the heading, four columns
// of three months, the legend and the findings below.
constexpr double kMargin = 28;
constexpr double kGridTop = 70;
constexpr int kColumns = 4;
constexpr double kColumnGap = 14;
constexpr double kRowGap = 10;
constexpr double kMonthTitleHeight = 13;
constexpr double kWeekdayRowHeight = 10;
constexpr double kCellHeight = 14;
// Six rows are needed when a month of 31 days begins on a Sunday: its last day is at position 6 +
// 30 = 36, in row 5 counted from 0.
constexpr int kWeekRows = 6;
// 13 + 10 + 6 * 14 = 107 points.
constexpr double kMonthHeight = kMonthTitleHeight + kWeekdayRowHeight + kWeekRows * kCellHeight;
// Three rows of months and the two gaps between them: 70 + 321 + 20 + 12 = 423.
constexpr double kLegendTop = kGridTop + 3 * kMonthHeight + 2 * kRowGap + 12;
constexpr double kLineHeight = 11;
// Leaves five lines for the legend, one for each table colour: 423 + 55 + 6 = 484. A longer legend
// would run into the findings.
constexpr double kFindingsTop = kLegendTop + 5 * kLineHeight + 6;
constexpr double kFindingLineHeight = 8;
constexpr Rgb kHolidayColour = {0.80, 0.0, 0.0};
constexpr Rgb kDamagedColour = {1.0, 0.2, 0.2};

// (841.89 - 56 - 42) / 4, about 186 points, which makes a day's cell about 26.6 wide.
constexpr double month_width() {
  return (kPageWidth - 2 * kMargin - (kColumns - 1) * kColumnGap) / kColumns;
}
constexpr double cell_width() {
  return month_width() / 7;
}

// Months run along the rows: index 5 is in column 1 of row 1, at x about 228 and y 187.
double month_x(int index) {
  return kMargin + (index % kColumns) * (month_width() + kColumnGap);
}
double month_y(int index) {
  return kGridTop + (index / kColumns) * (kMonthHeight + kRowGap);
}

void rectangle(cairo_t* cr, double x, double y, double w, double h, Rgb fill) {
  colour(cr, fill);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}

// The order of the tests matters: a table above 4 must be caught before it is used as an index
// into the five colours, and a day outside the schedule shows no table at all.
Rgb day_fill(const CalendarDay& day) {
  if (!day.in_schedule) return kOutsideColour;
  if (day.table > 4) return kDamagedColour;
  if (day.table > 0) return kTableColours[day.table];
  return day.weekend ? kWeekendColour : kTableColours[0];
}

// Paints from the back to the front: fill, bar, corner, outline, clock frame, then the texts. A
// fill drawn later would cover what is there.
void draw_day(cairo_t* cr, const Box& b, const CalendarDay& day) {
  rectangle(cr, b.x, b.y, b.width, b.height, day_fill(day));
  // Weekends and holidays that have a switch table keep its colour and get a
  // bar at the left; so do those without one, for the same look.
  if (day.weekend || day.holiday)
    rectangle(cr, b.x, b.y, 2.5, b.height, day.holiday ? kHolidayColour : Rgb{0.45, 0.45, 0.45});
  // A red triangle in the top right corner, 6 points along each side.
  if (day.holiday) {
    colour(cr, kHolidayColour);
    cairo_move_to(cr, b.x + b.width, b.y);
    cairo_line_to(cr, b.x + b.width - 6, b.y);
    cairo_line_to(cr, b.x + b.width, b.y + 6);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  cairo_set_line_width(cr, 0.4);
  colour(cr, {0.55, 0.55, 0.55});
  cairo_rectangle(cr, b.x, b.y, b.width, b.height);
  cairo_stroke(cr);
  if (day.clock != ClockMark::kNone) {
    cairo_set_line_width(cr, 1.6);
    colour(cr, {0, 0, 0});
    // Set in by 0.8, half the line's width, so the outer edge of the thick frame falls on the
    // cell's edge and does not spill into the next day.
    cairo_rectangle(cr, b.x + 0.8, b.y + 0.8, b.width - 1.6, b.height - 1.6);
    cairo_stroke(cr);
    font(cr, 5, true);
    text(cr, b.x + b.width - 13, b.y + b.height - 2.5,
         day.clock == ClockMark::kBst ? "BST" : "GMT");
  }
  font(cr, 6.5, day.holiday);
  colour(cr, day.holiday ? kHolidayColour : (day.in_schedule ? Rgb{0, 0, 0} : Rgb{0.6, 0.6, 0.6}));
  text(cr, b.x + 4, b.y + 7.5, std::to_string(static_cast<unsigned>(day.date.day())));
  // The damaged colour is the same for every such table, so its number is printed beside the day.
  if (day.in_schedule && day.table > 4) {
    font(cr, 6, true);
    text(cr, b.x + 14, b.y + 7.5, std::to_string(day.table));
  }
}

// `index` counts from the start month and is not checked here; the caller keeps it within 0 to 11.
void draw_month(cairo_t* cr, const CalendarYear& cal, int index) {
  const CalendarMonth& m = cal.months[index];
  const double x = month_x(index), y = month_y(index);
  colour(cr, {0, 0, 0});
  font(cr, 9, true);
  text(cr, x, y + 9, month_name(m.month) + " " + std::to_string(m.year));
  font(cr, 6);
  static constexpr const char* kWeekdays[7] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
  for (int w = 0; w < 7; ++w) {
    colour(cr, w >= 5 ? Rgb{0.35, 0.35, 0.35} : Rgb{0, 0, 0});
    text(cr, x + w * cell_width() + 4, y + kMonthTitleHeight + 7, kWeekdays[w]);
  }
  // The cell is found from the day's own number, not from its place in the list.
  for (const CalendarDay& day : m.days)
    draw_day(cr, calendar_cell(cal, index, static_cast<int>(static_cast<unsigned>(day.date.day()))),
             day);
}

void draw_heading(cairo_t* cr, const CalendarYear& cal) {
  colour(cr, {0, 0, 0});
  font(cr, 14, true);
  text(cr, kMargin, kMargin + 12, cal.file_name, kPageWidth - 2 * kMargin);
  font(cr, 9);
  text(cr, kMargin, kMargin + 27,
       "Start date " + weekday_date_text(cal.start) + "      BST date " + cal.bst_text +
           "      GMT date " + cal.gmt_text + "      Printed " + cal.printed);
}

// Tables in the left half of the page, the other marks in the right, both on the same line
// spacing.
void draw_legend(cairo_t* cr, const CalendarYear& cal) {
  const double half = (kPageWidth - 2 * kMargin) / 2;
  font(cr, 8);
  // Table 0 has a colour but no switch times, hence t - 1 below.
  for (int t = 0; t <= kTables; ++t) {
    const double y = kLegendTop + t * kLineHeight;
    // Text is placed by its baseline, so the swatch starts 7 points above it and ends 1 below.
    rectangle(cr, kMargin, y - 7, 14, 8, kTableColours[t]);
    colour(cr, {0.4, 0.4, 0.4});
    cairo_set_line_width(cr, 0.4);
    cairo_rectangle(cr, kMargin, y - 7, 14, 8);
    cairo_stroke(cr);
    // The outline left the context grey; the label needs black again.
    colour(cr, {0, 0, 0});
    const std::string label =
        t == 0 ? "0: no flashing"
               : "Table " + std::to_string(t) + ": " +
                     (cal.table_times[t - 1].empty() ? "switch times not in this file"
                                                     : cal.table_times[t - 1]);
    text(cr, kMargin + 20, y, label, half - 30);
  }
  const double x = kMargin + half;
  rectangle(cr, x, kLegendTop - 7, 14, 8, kWeekendColour);
  rectangle(cr, x, kLegendTop - 7, 2.5, 8, {0.45, 0.45, 0.45});
  colour(cr, {0, 0, 0});
  text(cr, x + 20, kLegendTop, "Saturday, Sunday (a bar at the left)");
  rectangle(cr, x, kLegendTop + kLineHeight - 7, 14, 8, kTableColours[0]);
  rectangle(cr, x, kLegendTop + kLineHeight - 7, 2.5, 8, kHolidayColour);
  colour(cr, kHolidayColour);
  text(cr, x + 20, kLegendTop + kLineHeight, "Bank holiday or listed holiday (red)");
  colour(cr, {0, 0, 0});
  cairo_set_line_width(cr, 1.6);
  // The 14 by 8 swatch less half a line on each side, as for the frame in a day's cell.
  cairo_rectangle(cr, x + 0.8, kLegendTop + 2 * kLineHeight - 6.2, 12.4, 6.4);
  cairo_stroke(cr);
  text(cr, x + 20, kLegendTop + 2 * kLineHeight,
       "BST: the clocks go forward, GMT: the clocks go back (the file's dates)");
  rectangle(cr, x, kLegendTop + 3 * kLineHeight - 7, 14, 8, kOutsideColour);
  colour(cr, {0, 0, 0});
  text(cr, x + 20, kLegendTop + 3 * kLineHeight, "Not in this schedule");
}

void draw_findings(cairo_t* cr, const CalendarYear& cal) {
  colour(cr, {0, 0, 0});
  font(cr, 8, true);
  text(cr, kMargin, kFindingsTop,
       cal.findings.empty() ? "lampcom check: nothing found"
                            : "lampcom check: " + std::to_string(cal.findings.size()) +
                                  (cal.findings.size() == 1 ? " finding" : " findings"));
  font(cr, 6.5);
  const double column = (kPageWidth - 2 * kMargin) / 2;
  // (595.28 - 28 - 484) / 8 is 10.41, so 10 whole rows in each of two columns: room for 20 lines.
  const int rows = static_cast<int>((kPageHeight - kMargin - kFindingsTop) / kFindingLineHeight);
  const std::size_t room = static_cast<std::size_t>(2 * rows);
  for (std::size_t i = 0; i < cal.findings.size() && i < room; ++i) {
    std::string line = cal.findings[i];
    // The last place is given up to a count when not all fit. With 25 findings, 19 are shown and
    // the twentieth line says 25 - 20 + 1 = 6 more.
    if (i + 1 == room && cal.findings.size() > room)
      line = "... and " + std::to_string(cal.findings.size() - room + 1) +
             " more: lampcom check lists them all";
    // Fills the left column first: with 10 rows, finding 10 (from 0) opens the right one.
    const double x = kMargin + (i / static_cast<std::size_t>(rows)) * column;
    const double y = kFindingsTop + (1 + static_cast<double>(i % static_cast<std::size_t>(rows))) *
                                        kFindingLineHeight;
    text(cr, x, y, line, column - 8);
  }
}

}  // namespace

// Needs a month whose list of days is not empty and begins with the 1st; a month index out of
// range throws.
Box calendar_cell(const CalendarYear& cal, int month_index, int day) {
  const CalendarMonth& m = cal.months.at(static_cast<std::size_t>(month_index));
  const Date first = m.days.front().date;
  const int first_column = weekday_number(first) - 1;
  // Counts cells from the Monday of the first row. With the 1st on a Wednesday, first_column is 2
  // and day 15 is at 16: column 2, row 2.
  const int position = first_column + day - 1;
  return Box{
      month_x(month_index) + (position % 7) * cell_width(),
      month_y(month_index) + kMonthTitleHeight + kWeekdayRowHeight + (position / 7) * kCellHeight,
      cell_width(), kCellHeight};
}

std::vector<std::uint8_t> calendar_pdf(const CalendarYear& cal) {
  std::vector<std::uint8_t> bytes;
  {
    // The surface lives in this inner block so that it is gone before the bytes it writes to are
    // returned.
    CairoSurface surface = pdf_surface(bytes);
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE,
                                   ("Calendar of " + cal.file_name).c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "lampcom calendar");
    CairoContext cr(cairo_create(surface.get()));
    draw_heading(cr.get(), cal);
    for (int i = 0; i < 12; ++i) draw_month(cr.get(), cal, i);
    draw_legend(cr.get(), cal);
    draw_findings(cr.get(), cal);
    cairo_show_page(cr.get());
    // A cairo context keeps its first error and ignores later drawing, so one check here covers
    // all the steps above.
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
      throw std::runtime_error(cairo_status_to_string(cairo_status(cr.get())));
    // The context holds a reference to the surface and is let go before the surface is finished.
    cr.reset();
    // Finishing writes out the rest of the PDF, so a failure in that shows only in the surface's
    // status afterwards.
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
      throw std::runtime_error(cairo_status_to_string(cairo_surface_status(surface.get())));
  }
  return bytes;
}

}  // namespace lampcom
