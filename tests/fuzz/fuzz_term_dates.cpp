// Term dates from outside: the bytes are read as a term table or an
// iCalendar file (libical), and what is read is made into a schedule. Input
// that gives no term dates is refused with a message, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "plan/term_dates.h"
#include "plan/term_schedule.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lampcom;
  if (size > kLargestDatesFile) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const TermDates dates = read_term_dates(text);
    (void)build_term_schedule(dates, std::nullopt, kSchoolWeek, SwitchRecords{});
  } catch (const TermDatesError&) {
  }
  return 0;
}
