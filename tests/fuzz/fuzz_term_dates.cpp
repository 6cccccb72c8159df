// Term dates from outside: the bytes are read as a term table (with its
// separators, quotes and dates in words) or an iCalendar file (libical),
// both ways of reading DTEND; the entries are made into a school year with
// and without the bank holidays closed, and that into a schedule. The
// first line is also read as a date and as the words of an event. Input
// that gives no term dates is refused with a message, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "terms/term_reading.h"
#include "terms/term_schedule.h"
#include "terms/term_words.h"
#include "terms/term_year.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lampcom;
  if (size > kLargestDatesFile) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string_view first_line = text.substr(0, std::min(text.find('\n'), kLongestDatesLine));
  (void)read_date_field(first_line);
  (void)classify_term_words(first_line);
  for (bool inclusive : {false, true}) {
    try {
      const TermDates dates =
          read_term_dates(text, TermReadOptions{.dtend_inclusive = inclusive, .school_year = {}});
      TermYearOptions options;
      options.close_bank_holidays = inclusive;
      const TermYear year = resolve_term_year(dates, options);
      (void)open_days(year);
      (void)build_term_schedule(year, kSchoolWeek, SwitchRecords{});
    } catch (const TermDatesError&) {
    }
  }
  return 0;
}
