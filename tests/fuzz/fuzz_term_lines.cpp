// Pasted term-dates pages from outside: the bytes as text lines and cells,
// every line searched for dates, the lines read into term dates for a
// school year of each nation, and the year judged. Nothing crashes; what
// cannot be read is a TermDatesError or a SourceError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sources/source_text.h"
#include "terms/date_phrases.h"
#include "terms/term_lines.h"
#include "terms/term_year.h"
#include "terms/year_judge.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lampcom;
  if (size > kLargestDatesFile) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const SourceDocument doc = text_source(text);
    for (const SourceLine& line : doc.lines)
      for (const SourceCell& cell : line.cells) (void)find_date_phrases(cell.text, {2025, 2025});
    const TermDates dates = read_term_lines(doc, {2025});
    for (Nation nation : {Nation::kEngland, Nation::kScotland}) {
      TermYearOptions options;
      options.school_year = 2025;
      options.nation = nation;
      const TermYear year = resolve_term_year(dates, options);
      (void)judge_year(year, dates, nation);
    }
  } catch (const TermDatesError&) {
  } catch (const SourceError&) {
  }
  return 0;
}
