#include "terms/nation_words.h"

#include <array>
#include <chrono>

#include "terms/date_phrases.h"
#include "terms/term_words.h"
#include "terms/year_text.h"

namespace lampcom {
namespace {

struct Sign {
  std::string_view words;  // normalised, as term_words.h makes them
  Nation nation;
};

constexpr auto kSigns = std::to_array<Sign>({
    {"tymor", Nation::kWales},
    {"hanner tymor", Nation::kWales},
    {"gwyliau", Nation::kWales},
    {"hms", Nation::kWales},
    {"hyfforddiant", Nation::kWales},
    {"ysgol", Nation::kWales},
    {"medi", Nation::kWales},
    {"ionawr", Nation::kWales},
    {"gorffennaf", Nation::kWales},
    {"in service", Nation::kScotland},
    {"inservice", Nation::kScotland},
    {"september weekend", Nation::kScotland},
    {"september holiday", Nation::kScotland},
    {"october week", Nation::kScotland},
    {"mid term", Nation::kScotland},
    {"staff only day", Nation::kScotland},
    {"school development day", Nation::kNorthernIreland},
    {"school development days", Nation::kNorthernIreland},
    // The day, not a school named after the saint ("St Patrick's Catholic
    // Primary" is in every nation).
    {"st patrick s day", Nation::kNorthernIreland},
    {"st patricks day", Nation::kNorthernIreland},
    {"halloween", Nation::kNorthernIreland},
    {"non operational", Nation::kNorthernIreland},
    {"disaggregated", Nation::kNorthernIreland},
});

bool holds_range(const std::string& line) {
  for (const DatePhrase& p : find_date_phrases(line))
    if (p.range) return true;
  return false;
}

}  // namespace

NationTold nation_told(const std::vector<std::string>& lines) {
  std::array<int, 4> counts{};
  std::array<std::string, 4> first;
  // Each sign as a whole-word search: " " words " ", made once.
  std::vector<std::string> padded;
  padded.reserve(kSigns.size());
  for (const Sign& s : kSigns) padded.push_back(" " + std::string(s.words) + " ");
  for (const std::string& line : lines) {
    const std::string n = normalised_words(line);
    for (std::size_t k = 0; k < kSigns.size(); ++k)
      if (const Sign& s = kSigns[k]; n.find(padded[k]) != std::string::npos) {
        // Halloween tells Northern Ireland as its holiday of days, not as
        // a school's one evening ("Halloween disco: Friday 30 October").
        if (s.words == "halloween" && !holds_range(line)) continue;
        const auto i = static_cast<std::size_t>(s.nation);
        if (counts[i]++ == 0) first[i] = s.words;
      }
  }
  std::size_t best = 0;
  for (std::size_t i = 1; i < counts.size(); ++i)
    if (counts[i] > counts[best]) best = i;
  if (counts[best] == 0) return {};
  // Scotland's and Northern Ireland's words are shared ("mid-term"): the
  // one with more of them tells, a tie tells nothing.
  for (std::size_t i = 0; i < counts.size(); ++i)
    if (i != best && counts[i] == counts[best]) return {};
  return {static_cast<Nation>(best), first[best]};
}

void close_nation_holidays(TermDates& dates, Nation nation) {
  if (nation != Nation::kNorthernIreland) return;
  using namespace std::chrono;
  for (TermEntry& e : dates.entries) {
    if (e.kind != TermClass::kNote || !e.season) continue;
    const int weekdays = year_text::weekdays_of(sys_days{e.from}, sys_days{e.to});
    const bool saint = e.by == "st patrick s day" || e.by == "st patricks day";
    if (saint || (e.by == "halloween" && weekdays >= 2)) {
      e.kind = TermClass::kClosed;
      e.season = false;
      e.by += ", a holiday in Northern Ireland";
    }
  }
}

}  // namespace lampcom
