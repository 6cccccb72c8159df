// make_samples DIR: writes a school year's sample data into DIR, made with
// the program's own data code: SCHOOL.926 (a complete control data file for
// the year from 1 September 2026), SCHOOL.SCH (its schedule alone) and
// SCHOOL.TBL (its switch tables alone). Files that are already there are
// left alone, so a demo directory keeps what was done in it.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/atomic_save.h"
#include "model/control_data.h"
#include "model/file_layouts.h"
#include "platform/errors.h"

namespace {

using namespace std::chrono;
using lampcom::ControlData;

// Table 1: a normal school day; table 2: Wednesdays, when school ends early;
// table 3: the morning only, for the last day of a term.
void set_switch_tables(ControlData& d) {
  // Each cycle: ON "HHMM", "00", OFF "HHMM", "00" (the record's bytes as hex).
  d.hex_texts[0] =
      "081500090500"
      "150000154500";
  d.hex_texts[1] =
      "081500090500"
      "133000141500";
  d.hex_texts[2] = "081500090500";
  d.hex_texts[3] = "";
  lampcom::encode_switch_table_records(d);
}

struct Term {
  year_month_day from;
  year_month_day to;
};

// The terms of 2026/27 with their half-term breaks; holidays stay 0 (OFF).
// The spring term ends on the Thursday before Good Friday (26 March 2027).
const std::vector<Term>& terms() {
  static const std::vector<Term> kTerms = {
      {2026y / September / 2, 2026y / October / 23}, {2026y / November / 2, 2026y / December / 18},
      {2027y / January / 4, 2027y / February / 12},  {2027y / February / 22, 2027y / March / 25},
      {2027y / April / 12, 2027y / May / 28},        {2027y / June / 7, 2027y / July / 21},
  };
  return kTerms;
}

// Bank holidays inside a term: the school is shut, as an operator would
// send the year.
const std::vector<year_month_day>& closed_days() {
  static const std::vector<year_month_day> kClosed = {
      2027y / May / 3,  // the early May bank holiday
  };
  return kClosed;
}

bool closed(sys_days day) {
  for (const auto& c : closed_days())
    if (sys_days{c} == day) return true;
  return false;
}

void set_schedule(ControlData& d) {
  for (auto& month : d.day_grid) month.fill(0);
  for (const Term& t : terms()) {
    for (sys_days day = t.from; day <= sys_days{t.to}; day += days{1}) {
      const weekday w{day};
      if (w == Saturday || w == Sunday || closed(day)) continue;
      int table = w == Wednesday ? 2 : 1;
      if (day == sys_days{t.to}) table = 3;
      const year_month_day ymd{day};
      d.day_grid[static_cast<unsigned>(ymd.month())][static_cast<unsigned>(ymd.day())] = table;
    }
  }
  d.start_date_text = "01:09:26";
  // Last Sunday of March; the Sunday after the fourth Saturday of October.
  d.bst_date_text = "28:03:27";
  d.gmt_date_text = "25:10:26";
  std::string working_date_text;
  lampcom::pack_schedule_block(d, working_date_text);
  lampcom::unpack_day_grid(d);
  lampcom::decode_switch_table_records(d);
}

bool write_new(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
               std::size_t expected_size) {
  if (bytes.size() != expected_size) {
    std::fprintf(stderr, "make_samples: %s would be %zu bytes, not %zu\n", path.c_str(),
                 bytes.size(), expected_size);
    return false;
  }
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) return true;
  try {
    lampcom::atomic_save(path.string(), bytes);
  } catch (const lampcom::DiscError& e) {
    std::fprintf(stderr, "make_samples: cannot write %s: %s\n", path.c_str(), e.what());
    return false;
  }
  std::printf("make_samples: wrote %s\n", path.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_samples DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  ControlData d;
  lampcom::clear_control_data(d);
  set_switch_tables(d);
  set_schedule(d);

  bool ok = write_new(dir / "SCHOOL.926", lampcom::control_data_file_bytes(d),
                      lampcom::kControlDataFileSize);
  ok = write_new(dir / "SCHOOL.SCH", lampcom::partial_schedule_file_bytes(d),
                 lampcom::kPartialScheduleFileSize) &&
       ok;
  ok = write_new(dir / "SCHOOL.TBL", lampcom::partial_switch_table_file_bytes(d),
                 lampcom::kPartialSwitchTableFileSize) &&
       ok;
  return ok ? 0 : 1;
}
