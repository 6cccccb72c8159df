#pragma once
// The fleet for the depot wall: a row a unit on A4 landscape pages, drawn
// with cairo as PDF; the rows grouped (by area or school), the header and
// the page number on every page, the units due marked.

#include <cstdint>
#include <string>
#include <vector>

namespace lampcom {

struct FleetRow {
  std::string site;  // code
  std::string unit;
  std::string school;
  std::string plan;         // assigned
  std::string last_agreed;  // the last send a check agreed, in a record naming the unit
  std::string drift;        // "+1.25 s/day"
  std::string flags;        // why it is due first, then the register's flags
  bool due = false;
};

struct FleetGroup {
  std::string title;  // empty: the rows stand without a heading
  std::vector<FleetRow> rows;
};

struct FleetSheet {
  std::string title;  // "Fleet of LAMPCOM.DB"
  std::string state;  // "200 units, 22 due; last record 2027-07-20 10:30"
  std::string date;   // the day it is drawn for, yyyy-mm-dd
  std::vector<FleetGroup> groups;
};

// What goes on each page: for every line, the group and the row within it
// (row -1 for the group's heading, repeated at the top of a page the group
// goes on over).
struct SheetLine {
  std::size_t group = 0;
  int row = -1;
};
std::vector<std::vector<SheetLine>> fleet_sheet_pages(const FleetSheet& sheet);

// The PDF file's bytes. Throws std::runtime_error when cairo fails.
std::vector<std::uint8_t> fleet_sheet_pdf(const FleetSheet& sheet);

}  // namespace lampcom
