/*
 * Divides a fleet's groups and rows over pages, then draws those pages as a PDF in memory.
 * fleet_sheet_pages plans by counting lines, without cairo; fleet_sheet_pdf walks that plan,
 * drawing each page's heading and foot first and then its lines, with y moving down one row height
 * per line. Both depend on the same row geometry, so a change to the constants also moves the page
 * breaks. Colour and font stay set in the cairo context between helpers, so the order of those
 * calls matters.
 */
#include "renderers/fleet_sheet.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <array>
#include <stdexcept>

#include "renderers/calendar_pdf.h"
#include "renderers/pdf_page.h"
#include "renderers/pdf_text.h"

namespace lampcom {
namespace {

// The page: margins every printer manages, two lines of heading, the
// columns' names, the rows, a foot with the page number.
constexpr double kMargin = 28;
constexpr double kTitleBaseline = kMargin + 12;
constexpr double kStateBaseline = kTitleBaseline + 13;
constexpr double kColumnsTop = kStateBaseline + 10;
constexpr double kRowHeight = 12.5;
constexpr double kRowsTop = kColumnsTop + kRowHeight + 2;
constexpr double kFootBaseline = kPageHeight - kMargin + 6;
constexpr double kRowsBottom = kFootBaseline - 14;
constexpr double kTextSize = 8;
constexpr double kCellPadding = 3;
constexpr Rgb kDueFill = {1.0, 0.86, 0.86};
constexpr Rgb kDueText = {0.75, 0.0, 0.0};
constexpr Rgb kStripeFill = {0.95, 0.95, 0.95};
constexpr Rgb kGroupFill = {0.82, 0.87, 0.93};
constexpr Rgb kRuleColour = {0.55, 0.55, 0.55};

struct Column {
  const char* heading;
  double width;  // points; the last takes what is left
};
// The order must match the cases in cell_of. Flags stays last because draw_row puts the DUE mark
// in the last column.
constexpr std::array<Column, 7> kColumns = {{
    {"Site", 58},
    {"Unit", 38},
    {"School", 168},
    {"Plan", 74},
    {"Last agreed send", 88},
    {"Drift", 52},
    {"Flags", 0},
}};

// The fraction is dropped, so a row that would fit only in part goes to the next page. Group
// headings take one of these lines too.
constexpr int rows_per_page() {
  return static_cast<int>((kRowsBottom - kRowsTop) / kRowHeight);
}

// The fixed widths add up to 478 points and the 0 adds nothing, so Flags gets kPageWidth - 56 -
// 478. A second column of width 0 would be given that same rest and overrun the margin.
double column_width(std::size_t c) {
  if (kColumns[c].width > 0) return kColumns[c].width;
  double used = 0;
  for (const auto& col : kColumns) used += col.width;
  return kPageWidth - 2 * kMargin - used;
}

std::string cell_of(const FleetRow& r, std::size_t c) {
  switch (c) {
    case 0:
      return r.site;
    case 1:
      return r.unit;
    case 2:
      return r.school;
    case 3:
      return r.plan;
    case 4:
      return r.last_agreed;
    case 5:
      return r.drift;
    default:
      return r.flags;
  }
}

void fill(cairo_t* cr, double y, Rgb c) {
  colour(cr, c);
  cairo_rectangle(cr, kMargin, y, kPageWidth - 2 * kMargin, kRowHeight);
  cairo_fill(cr);
}

void rule(cairo_t* cr, double y, double width) {
  colour(cr, kRuleColour);
  cairo_set_line_width(cr, width);
  cairo_move_to(cr, kMargin, y);
  cairo_line_to(cr, kPageWidth - kMargin, y);
  cairo_stroke(cr);
}

void draw_heading(cairo_t* cr, const FleetSheet& sheet, std::size_t page, std::size_t pages) {
  colour(cr, {0, 0, 0});
  font(cr, 13, true);
  text(cr, kMargin, kTitleBaseline, sheet.title, kPageWidth / 2);
  font(cr, 9);
  const std::string right = "drawn " + sheet.date;
  // The width is measured in the font now set, so the font has to be chosen before the text is
  // placed against the right margin.
  text(cr, kPageWidth - kMargin - text_width(cr, right), kTitleBaseline, right);
  text(cr, kMargin, kStateBaseline, sheet.state, kPageWidth - 2 * kMargin);
  // The columns' names.
  font(cr, kTextSize, true);
  double x = kMargin;
  for (std::size_t c = 0; c < kColumns.size(); ++c) {
    text(cr, x + kCellPadding, kColumnsTop + kRowHeight - 3.5, kColumns[c].heading,
         column_width(c) - 2 * kCellPadding);
    x += column_width(c);
  }
  rule(cr, kColumnsTop + kRowHeight + 1, 0.8);
  // The foot.
  font(cr, 8);
  // rule() left its own colour set.
  colour(cr, {0, 0, 0});
  text(cr, kMargin, kFootBaseline, "Rows marked DUE: the unit is not yet proven to hold its plan");
  const std::string number = "page " + std::to_string(page) + " of " + std::to_string(pages);
  text(cr, kPageWidth - kMargin - text_width(cr, number), kFootBaseline, number);
}

void draw_row(cairo_t* cr, const FleetRow& r, double y, bool stripe) {
  // The fill goes first, as it would cover text already drawn. Due wins over the stripe.
  if (r.due)
    fill(cr, y, kDueFill);
  else if (stripe)
    fill(cr, y, kStripeFill);
  double x = kMargin;
  for (std::size_t c = 0; c < kColumns.size(); ++c) {
    std::string s = cell_of(r, c);
    const double width = column_width(c) - 2 * kCellPadding;
    const bool mark = r.due && c + 1 == kColumns.size();
    font(cr, kTextSize, mark);
    colour(cr, mark ? kDueText : Rgb{0, 0, 0});
    // The prefix is part of the text being cut, and cutting starts at the end, so long flags lose
    // their tail before the mark.
    text(cr, x + kCellPadding, y + kRowHeight - 3.5, mark ? "DUE: " + s : s, width);
    x += column_width(c);
  }
}

void draw_group(cairo_t* cr, const FleetGroup& g, double y, bool continued) {
  fill(cr, y, kGroupFill);
  colour(cr, {0, 0, 0});
  font(cr, kTextSize, true);
  text(cr, kMargin + kCellPadding, y + kRowHeight - 3.5,
       g.title + (continued ? " (continued)" : ""), kPageWidth - 2 * kMargin);
}

}  // namespace

// Starts with one page, so an empty fleet still gives a page to draw. A group without rows adds
// nothing, not even its heading.
std::vector<std::vector<SheetLine>> fleet_sheet_pages(const FleetSheet& sheet) {
  std::vector<std::vector<SheetLine>> pages(1);
  const int room = rows_per_page();
  for (std::size_t g = 0; g < sheet.groups.size(); ++g) {
    const FleetGroup& group = sheet.groups[g];
    const bool titled = !group.title.empty();
    for (int r = 0; r < static_cast<int>(group.rows.size()); ++r) {
      auto* page = &pages.back();
      const bool first = r == 0;
      // A heading never stands alone at the foot of a page.
      const int needed = (titled && first) ? 2 : 1;
      // With room for 10 lines, a titled group of 8 rows fills 9; the next titled group needs 2,
      // and 9 + 2 > 10 starts a new page.
      if (static_cast<int>(page->size()) + needed > room) {
        pages.emplace_back();
        page = &pages.back();
      }
      if (titled && (first || page->empty())) page->push_back({g, -1});
      page->push_back({g, r});
    }
  }
  return pages;
}

std::vector<std::uint8_t> fleet_sheet_pdf(const FleetSheet& sheet) {
  // Declared outside the block because the surface keeps a pointer to it and writes to it until
  // destroyed, also when an exception leaves the block.
  std::vector<std::uint8_t> bytes;
  {
    CairoSurface surface = pdf_surface(bytes);
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE,
                                   valid_utf8(sheet.title).c_str());
    CairoContext cr(cairo_create(surface.get()));
    const auto pages = fleet_sheet_pages(sheet);
    std::size_t stripe = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      draw_heading(cr.get(), sheet, p + 1, pages.size());
      double y = kRowsTop;
      for (const SheetLine& line : pages[p]) {
        const FleetGroup& g = sheet.groups[line.group];
        if (line.row < 0) {
          // A heading above a row other than the group's first: the group
          // goes on from the page before.
          const bool continued =
              &line == &pages[p].front() && pages[p].size() > 1 && pages[p][1].row != 0;
          draw_group(cr.get(), g, y, continued);
          stripe = 0;
        } else {
          // The count includes due rows and restarts only at a heading, so untitled groups share
          // one run of stripes across page breaks.
          draw_row(cr.get(), g.rows[static_cast<std::size_t>(line.row)], y, stripe++ % 2 == 1);
        }
        y += kRowHeight;
      }
      if (pages[p].empty()) {
        font(cr.get(), 10);
        colour(cr.get(), {0, 0, 0});
        text(cr.get(), kMargin, kRowsTop + kRowHeight, "No units: the register knows no site.");
      }
      cairo_show_page(cr.get());
      // A cairo context keeps its first error and ignores later drawing, so one check per page
      // catches a failure in any call before it.
      if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(cairo_status_to_string(cairo_status(cr.get())));
    }
    // Finishing writes the end of the PDF, so the bytes are complete, and the surface's status
    // final, only after this.
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
      throw std::runtime_error(cairo_status_to_string(cairo_surface_status(surface.get())));
  }
  return bytes;
}

}  // namespace lampcom
