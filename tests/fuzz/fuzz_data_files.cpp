// Bytes from disc: the input is written as a control data file, a partial
// schedule file and a partial switch table file, each is read and decoded as
// a load does, and the views of the data are drawn and printed.
#include <cstddef>
#include <cstdint>

#include "data/data_files.h"
#include "model/control_data.h"
#include "tests/fuzz/fuzz_fixture.h"
#include "tests/monkey/data_seeds.h"
#include "views/schedule_view.h"
#include "views/switch_table_view.h"

using namespace lampcom;
using namespace lampcom::testing;

namespace {

void decode_all(Session& s) {
  decode_switch_table_records(s.data);
  unpack_day_grid(s.data);
  run_screen([&] { decode_start_date_and_changeover_dates(s.data); });
}

// Both views, once only looked at and once with hard copy.
void draw_views(FuzzFixture& f, Session& s) {
  for (const char* first : {"N", "P"}) {
    f.keyboard.type(first);
    f.keyboard.type("xxxx");
    run_screen([&] { schedule_view(s); });
    f.keyboard.type(first);
    f.keyboard.type("xxxx");
    run_screen([&] { switch_table_view(s); });
    while (f.keyboard.pending() > 0) run_screen([&] { (void)f.keyboard.read_key({}); });
  }
  f.printer.lines.clear();
  f.printer.reports.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzFixture& f = FuzzFixture::get();
  const Bytes bytes(data, data + size);
  write_bytes(f.dir.file("FUZZ.926"), bytes);
  write_bytes(f.dir.file("FUZZ.SCH"), bytes);
  write_bytes(f.dir.file("FUZZ.TBL"), bytes);

  {
    Session s(f.platform());
    if (auto image = read_control_data_file(s, "FUZZ.926")) {
      s.data.schedule_block = image->schedule_block;
      s.data.records = image->records;
      decode_all(s);
      // What is read is written back byte for byte.
      const auto again = control_data_file_bytes(s.data);
      if (!std::equal(again.begin(), again.end() - 1, bytes.begin())) __builtin_trap();
      draw_views(f, s);
    } else if (size >= kControlDataFileSize - 1) {
      __builtin_trap();  // a file long enough must load
    }
  }
  {
    Session s(f.platform());
    if (auto block = read_partial_schedule_file(s, "FUZZ.SCH")) {
      s.data.schedule_block = *block;
      decode_all(s);
      draw_views(f, s);
    }
  }
  {
    Session s(f.platform());
    if (auto records = read_partial_switch_table_file(s, "FUZZ.TBL")) {
      s.data.records = *records;
      decode_all(s);
      draw_views(f, s);
    }
  }
  return 0;
}
