#include "terms/term_reading.h"

#include "terms/term_calendar_ics.h"
#include "text/letter_case.h"

namespace lampcom {

TermDates read_term_dates(std::string_view raw, const TermReadOptions& options) {
  const std::string_view text = checked_text(raw);
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (lower(text.substr(first, 15)) == "begin:vcalendar") return read_term_calendar(text, options);
  return read_term_table(text);
}

}  // namespace lampcom
