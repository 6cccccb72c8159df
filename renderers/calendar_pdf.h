#pragma once
// The year at a glance on one A4 landscape page, drawn with cairo as PDF.

#include <array>
#include <cstdint>
#include <vector>

#include "plan/calendar_year.h"

namespace lampcom {

struct Rgb {
  double r, g, b;  // 0-1
};

// The fill of a day by its switch table; 0 (no flashing) stays white.
inline constexpr std::array<Rgb, 5> kTableColours = {{
    {1.0, 1.0, 1.0},
    {0.50, 0.70, 0.90},
    {0.66, 0.82, 0.55},
    {0.96, 0.69, 0.51},
    {0.79, 0.63, 0.86},
}};
// A weekend or a day outside the schedule without a switch table.
inline constexpr Rgb kWeekendColour = {0.80, 0.80, 0.80};
inline constexpr Rgb kOutsideColour = {0.95, 0.95, 0.95};

// A4 landscape, in points.
inline constexpr double kPageWidth = 841.89;
inline constexpr double kPageHeight = 595.28;

struct Box {
  double x, y, width, height;  // points from the top left of the page
};

// Where the cell of a day is: month_index 0-11 counts from the start month.
Box calendar_cell(const CalendarYear& cal, int month_index, int day);

// The PDF file's bytes. Throws std::runtime_error when cairo fails.
std::vector<std::uint8_t> calendar_pdf(const CalendarYear& cal);

}  // namespace lampcom
