/*
 * Gathers a plan's start date, tables, days and changeovers in one ControlData, then turns a copy
 * of it into file bytes. The setters return the builder so that calls can be chained, and a later
 * call for the same table or day replaces the earlier one.
 */
#include "tests/commands/plan_builder.h"

#include <algorithm>
#include <chrono>

#include "data/data_files.h"
#include "plan/bank_holidays.h"
#include "plan/plan_file.h"

namespace lampcom::testing {

using namespace std::chrono;

PlanBuilder::PlanBuilder(const std::string& start) {
  clear_control_data(d_);
  for (auto& month : d_.day_grid) month.fill(0);
  d_.start_date_text = start;
  d_.bst_date_text = "00:00:00";
  d_.gmt_date_text = "00:00:00";
}

// Tables count from 1 but the texts from 0: table 1 goes to hex_texts[0], so t must be at least 1.
PlanBuilder& PlanBuilder::table(int t, const std::string& hex) {
  d_.hex_texts[t - 1] = hex;
  return *this;
}

PlanBuilder& PlanBuilder::day(int month, int day, int table) {
  d_.day_grid[month][day] = table;
  return *this;
}

PlanBuilder& PlanBuilder::changeovers(const std::string& bst, const std::string& gmt) {
  d_.bst_date_text = bst;
  d_.gmt_date_text = gmt;
  return *this;
}

PlanBuilder& PlanBuilder::weekdays_except_holidays() {
  std::string working;
  // The packed text is not used; the call is made for its effect on d_ before the start date is
  // read.
  pack_schedule_block(d_, working);
  const Date start = start_date(d_).value();
  std::vector<sys_days> closed;
  // A year from 01:09:26 runs into 2027, so the holidays of both years are needed.
  for (int y = static_cast<int>(start.year()); y <= static_cast<int>(start.year()) + 1; ++y)
    for (const auto& h : bank_holidays(y)) closed.push_back(sys_days{h.date});
  for (sys_days s{start}; s < sys_days{end_date(start)}; s += days{1}) {
    const weekday w{s};
    if (w == Saturday || w == Sunday) continue;
    if (std::find(closed.begin(), closed.end(), s) != closed.end()) continue;
    const year_month_day ymd{s};
    day(static_cast<int>(static_cast<unsigned>(ymd.month())),
        static_cast<int>(static_cast<unsigned>(ymd.day())), 1);
  }
  return *this;
}

// Working on a copy leaves the builder as it was, so a test can add a day and ask for bytes again.
std::vector<std::uint8_t> PlanBuilder::bytes() {
  ControlData d = d_;
  // The switch table editor's encode reads the dates back from the block;
  // the schedule construction and the BST/GMT routine then pack them anew.
  encode_switch_table_records(d);
  d.start_date_text = d_.start_date_text;
  d.bst_date_text = d_.bst_date_text;
  d.gmt_date_text = d_.gmt_date_text;
  std::string working;
  pack_schedule_block(d, working);
  return control_data_file_bytes(d);
}

}  // namespace lampcom::testing
