#pragma once
// A printed month calendar as it comes out of a page: a heading naming the
// month ("January 2026"), perhaps a row of weekdays ("Mon Tue Wed ..." or
// "M T W T F S S"), then each day of the month as a number alone in its line
// or cell, 1 up to the month's last day in order, with the events of each
// day ("Half Term", "Term 2 begins") after its number. Such a grid is told
// by its content alone, and strictly: numbers out of order, past the month's
// end or stopping short of it, or a line before day 1 that is not a day,
// and it is no grid (its lines are then read as any other lines are).

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "sources/source_lines.h"

namespace lampcom {

// One event written under a day of a grid.
struct GridDay {
  std::chrono::year_month_day date;
  std::string text;   // the event, as the page gives it
  std::string where;  // where the event is written: "line 12"
  int line = 0;       // its line number
};

struct MonthGrid {
  std::chrono::year_month month;
  std::size_t end = 0;        // the first line after the grid
  std::vector<GridDay> days;  // the events, in the order of the days
  // Where the grid sets its days under weekday columns and a day is under
  // another weekday's column, the grid's days cannot be trusted: where that
  // is, and what is wrong (one line).
  struct Fault {
    std::string where;
    std::string text;
  };
  std::optional<Fault> columns_wrong;
};

// The grid that starts at lines[at], if one does. A heading that names only
// the month takes its year from the grid before it on the page (the month
// after that grid's), else from calendar_year, else from the school year
// (September to December in it, January to August after it); with none of
// these it is no grid.
struct GridYears {
  std::optional<std::chrono::year_month> previous;  // the page's grid before this one
  std::optional<int> calendar_year;                 // a heading's year ("2026")
  std::optional<int> school_year;
};
std::optional<MonthGrid> month_grid_at(const std::vector<SourceLine>& lines, std::size_t at,
                                       const GridYears& years = {});

// Runs of the same event over days in a row: a day's event and the same
// words on the next day are one run, over a weekend left blank too (a
// holiday from Friday to Monday is one holiday).
struct GridRun {
  std::chrono::year_month_day from;
  std::chrono::year_month_day to;
  std::string text;
  std::string where;  // where its first day's event is written
  int line = 0;
};
std::vector<GridRun> grid_runs(const std::vector<GridDay>& events);

}  // namespace lampcom
