// make_samples: the demo's school year, read back with the program's own
// conversions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "model/control_data.h"
#include "tests/fakes/temp_dir.h"

namespace lampcom::testing {
namespace {

TEST(HelpSamples, TheSchoolYearReadsBackAsBuilt) {
  TempDir dir;
  const std::string tool = std::string(LAMPCOM_BUILD_DIR) + "/tools/make_samples";
  ASSERT_EQ(std::system((tool + " " + dir.path().string() + " >/dev/null").c_str()), 0);
  const auto file = dir.read("SCHOOL.926");
  const auto schedule = dir.read("SCHOOL.SCH");
  const auto tables = dir.read("SCHOOL.TBL");
  ASSERT_EQ(file.size(), 583u);
  ASSERT_EQ(schedule.size(), 393u);
  ASSERT_EQ(tables.size(), 193u);
  EXPECT_EQ(file.back(), 0x1A);
  EXPECT_TRUE(std::equal(schedule.begin(), schedule.begin() + 390, file.begin()));
  EXPECT_TRUE(std::equal(tables.begin(), tables.begin() + 192, file.begin() + 390));

  ControlData d;
  std::copy(file.begin(), file.begin() + 390, d.schedule_block.begin());
  for (int t = 0; t < 4; ++t)
    std::copy(file.begin() + 390 + 48 * t, file.begin() + 390 + 48 * (t + 1), d.records[t].begin());
  decode_switch_table_records(d);
  unpack_day_grid(d);
  EXPECT_EQ(d.start_date_text, "01:09:26");
  EXPECT_EQ(d.bst_date_text, "28:03");
  EXPECT_EQ(d.gmt_date_text, "25:10");
  EXPECT_EQ(d.switch_time(1, 1, kOn), "0815");
  EXPECT_EQ(d.switch_time(2, 2, kOff), "1415");
  EXPECT_EQ(d.day_grid[9][2], 2);    // Wednesday 2 September: early closing
  EXPECT_EQ(d.day_grid[9][3], 1);    // Thursday
  EXPECT_EQ(d.day_grid[9][5], 0);    // Saturday
  EXPECT_EQ(d.day_grid[10][23], 3);  // the last day before half term
  EXPECT_EQ(d.day_grid[10][27], 0);  // half term
  EXPECT_EQ(d.day_grid[8][16], 0);   // a Monday of the summer holidays

  // A second run leaves the files of a demo directory alone.
  dir.write("SCHOOL.926", std::string("kept"));
  ASSERT_EQ(std::system((tool + " " + dir.path().string() + " >/dev/null").c_str()), 0);
  EXPECT_EQ(dir.read("SCHOOL.926").size(), 4u);
}

}  // namespace
}  // namespace lampcom::testing
