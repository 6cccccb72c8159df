#pragma once
// The rule a zone file gives for the times after its last transition: a
// POSIX TZ text with the extensions of RFC 8536 ("GMT0BST,M3.5.0/1,M10.5.0",
// "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", hours up to 167 either side).

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "plan/zone_file.h"

namespace lampcom {

// A day of the year as the rule names it, and the local time on it.
struct RuleDay {
  enum class Form { kJulian, kZeroBased, kMonthWeekDay };  // Jn, n, Mm.w.d
  Form form = Form::kMonthWeekDay;
  int number = 0;                        // Jn (1-365, 29 February never counted) or n (0-365)
  int month = 0, week = 0, weekday = 0;  // Mm.w.d: week 5 is the last
  std::int32_t time = 2 * 3600;          // seconds after local midnight
};

struct ZoneRule {
  std::int32_t standard_offset = 0;  // seconds east of UTC
  struct Summer {
    std::int32_t offset;  // seconds east of UTC
    RuleDay start, end;
  };
  std::optional<Summer> summer;  // none: the offset never changes
};

// Throws std::runtime_error for a text that is not such a rule, or names a
// summer time without the days it starts and ends.
ZoneRule parse_zone_rule(std::string_view text);

// The rule's changes of one year (none or two), in order.
std::vector<ZoneTransition> rule_transitions(const ZoneRule& rule, int year);

}  // namespace lampcom
