#pragma once
// Control data files for the tests, made with the program's own conversions
// from the working form, as the editors make them.

#include <cstdint>
#include <string>
#include <vector>

#include "model/control_data.h"

namespace lampcom::testing {

class PlanBuilder {
 public:
  // start: dd:mm:yy. No switch tables, no days, no changeover dates.
  explicit PlanBuilder(const std::string& start);
  // Cycles as the editor's hex text: "081500090500" per cycle.
  PlanBuilder& table(int t, const std::string& hex);
  PlanBuilder& day(int month, int day, int table);
  // dd:mm:yy texts; "00:00:00" for none.
  PlanBuilder& changeovers(const std::string& bst, const std::string& gmt);
  // Table 1 on every weekday from the start date for a year, except bank
  // holidays of England and Wales.
  PlanBuilder& weekdays_except_holidays();

  std::vector<std::uint8_t> bytes();
  ControlData& data() { return d_; }

 private:
  ControlData d_;
};

}  // namespace lampcom::testing
